#pragma once

#include <QIcon>

namespace qb {

// The pictures of the calls window's tool buttons, drawn at 16 x 16.
enum class CallsGlyph { DeleteCall, Statistics };

QIcon callsGlyph(CallsGlyph glyph);
// The module's picture on the main tool bar, the Window menu and the window's caption.
QIcon callsModuleIcon();

} // namespace qb
