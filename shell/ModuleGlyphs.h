#pragma once

#include "shell/ModuleInfo.h"

#include <QIcon>

namespace qb {

// The picture of each module on its tool button, Window-menu item and window caption.
QIcon moduleGlyph(Module module);

// Pictures of the frame's own tool buttons.
enum class FrameGlyph { Tile, Cascade, Calculator, TimeSync, TimeZones, Help };
QIcon frameGlyph(FrameGlyph glyph);

} // namespace qb
