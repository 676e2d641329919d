#pragma once

#include <QIcon>

namespace qb {

// The pictures of the calls window's tool buttons, drawn at 16 x 16.
enum class CallsGlyph { DeleteCall, Statistics };

QIcon callsGlyph(CallsGlyph glyph);

} // namespace qb
