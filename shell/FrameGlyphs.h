#pragma once

#include <QColor>
#include <QIcon>

#include <functional>

class QPainter;

namespace qb {

namespace glyph {
// The colours of the frame's and the modules' pictures.
inline const QColor Ink(0x2b, 0x4c, 0x7e);
inline const QColor Fill(0xdd, 0xe8, 0xf6);
} // namespace glyph

// An icon of the frame's sizes (16 to 48 pixels), drawn by `paint` on a 24 x 24 grid: the
// pictures of the tool bar, the Window menu and the module windows' captions.
QIcon frameSizedIcon(const std::function<void(QPainter &)> &paint);

// Pictures of the frame's own tool buttons.
enum class FrameGlyph { Tile, Cascade, Calculator, TimeSync, TimeZones, Help };
QIcon frameGlyph(FrameGlyph glyph);

} // namespace qb
