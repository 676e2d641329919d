#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// Pieces the 16 x 16 button pictures of the module windows and note panels are drawn from, so
// the same command looks the same in every window.
namespace qb::glyph {

constexpr int Side = 16;

inline const QColor Outline(60, 60, 60);
inline const QColor FolderFill(240, 200, 90);
inline const QColor PlusColor(40, 150, 40);
inline const QColor CrossColor(200, 40, 40);
inline const QColor ArrowColor(40, 90, 190);

void drawFolder(QPainter &p);
// Small marks in the lower right corner, laid over another picture.
void drawPlus(QPainter &p);
void drawCross(QPainter &p);
void drawArrow(QPainter &p, QPointF from, QPointF to, const QColor &color = ArrowColor);
// "A" over "Z" (or the reverse) beside a downward arrow.
void drawSort(QPainter &p, bool ascending);
void drawBookmark(QPainter &p);
void drawPrinter(QPainter &p);

} // namespace qb::glyph
