/*
 * Drawing helpers for the 16 x 16 button pictures, each painting one shape at fixed grid
 * coordinates with the shared colours. Each helper sets the painter's pen, brush or font and
 * leaves them set, so a caller that lays one picture over another (a folder, then a plus) gets the
 * last helper's settings afterwards. The half-unit coordinates put a 1-pixel outline on the middle
 * of a pixel row.
 */
#include "shell/GlyphParts.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

namespace qb::glyph {

// A folder with a tab: the path rises from (5.5, 4.5) to (7, 6) to form the tab's slope, then runs
// round the body from x 1.5 to 13.5.
void drawFolder(QPainter &p)
{
    QPainterPath path;
    path.moveTo(1.5, 4.5);
    path.lineTo(5.5, 4.5);
    path.lineTo(7, 6);
    path.lineTo(13.5, 6);
    path.lineTo(13.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.setPen(QPen(Outline, 1));
    p.setBrush(FolderFill);
    p.drawPath(path);
}

void drawPlus(QPainter &p)
{
    // FlatCap ends the strokes exactly at their end points; the two strokes cross at (12.5, 11.5),
    // 3.5 units each way, in the lower right corner.
    p.setPen(QPen(PlusColor, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(12.5, 8), QPointF(12.5, 15));
    p.drawLine(QPointF(9, 11.5), QPointF(16, 11.5));
}

void drawCross(QPainter &p)
{
    p.setPen(QPen(CrossColor, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 8.5), QPointF(14.5, 13.5));
    p.drawLine(QPointF(14.5, 8.5), QPointF(9.5, 13.5));
}

// The arrowhead is drawn at `to`: the line is reversed so it starts there, shortened to 4 units
// and turned 40 degrees each way. For (12, 2) to (12, 14) the reversed line points up at 90
// degrees, so the wings point to 130 and 50 degrees, up-left and up-right, making a head pointing
// down.
void drawArrow(QPainter &p, QPointF from, QPointF to, const QColor &color)
{
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QLineF line(to, from);
    for (const qreal turn : {40.0, -40.0}) {
        QLineF wing = line;
        wing.setLength(4);
        wing.setAngle(line.angle() + turn);
        p.drawLine(wing);
    }
}

void drawSort(QPainter &p, bool ascending)
{
    // The 7-pixel bold font fits one letter in each 8 x 8 cell stacked on the left half; the arrow
    // takes the column at x 12.
    QFont f = p.font();
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Outline);
    p.drawText(QRectF(0, 0, 8, 8), Qt::AlignCenter, ascending ? QStringLiteral("A") : QStringLiteral("Z"));
    p.drawText(QRectF(0, 8, 8, 8), Qt::AlignCenter, ascending ? QStringLiteral("Z") : QStringLiteral("A"));
    drawArrow(p, QPointF(12, 2), QPointF(12, 14));
}

void drawBookmark(QPainter &p)
{
    QPainterPath ribbon;
    ribbon.moveTo(3.5, 1.5);
    ribbon.lineTo(10.5, 1.5);
    ribbon.lineTo(10.5, 14.5);
    ribbon.lineTo(7, 11);
    ribbon.lineTo(3.5, 14.5);
    ribbon.closeSubpath();
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(210, 60, 60));
    p.drawPath(ribbon);
}

// The front sheet at y 10.5 is drawn after the grey body so it lies over the body's lower part.
void drawPrinter(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(QPen(PlusColor, 1));
    p.drawPoint(QPointF(12.5, 8.5));
}

} // namespace qb::glyph
