#pragma once

#include <QRect>

class QPainter;
class QPalette;

namespace qb {

// Width of one bevel ring in pixels.
inline constexpr int BevelWidth = 1;

// Draws one bevel ring along the inside of `rect` and shrinks `rect` past it. A raised ring is
// light on the top and left edges and dark on the bottom and right; a lowered one the reverse.
// The shades are kept soft so stacked rings read as a thin frame, not a chiselled edge.
void drawBevelRing(QPainter &painter, QRect &rect, bool raised, const QPalette &palette);

} // namespace qb
