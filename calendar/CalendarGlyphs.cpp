/*
 * Draws the calendar window's 16-pixel button pictures as icons. draw() picks a picture for each
 * CalendarGlyph value. Several pictures are layered from the page or tick drawn here and the plus,
 * cross, printer and arrow from the shared glyph parts, and each later call paints over the
 * earlier ones. calendarGlyph passes draw to drawnIcon with Side, which does the painting.
 */
#include "calendar/CalendarGlyphs.h"

#include "shell/DrawnIcon.h"
#include "shell/GlyphParts.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

using namespace glyph;

// A page of a wall calendar: the red band on top, a few days below.
void drawPage(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(Qt::white);
    // The .5 offsets put the 1-pixel outline on pixel centres. The 11 x 11 page then gets a
    // 3-pixel red band across its top.
    p.drawRect(QRectF(1.5, 2.5, 11, 11));
    p.setBrush(QColor(200, 60, 60));
    p.drawRect(QRectF(1.5, 2.5, 11, 3));
    p.setPen(QColor(110, 110, 110));
    // Six dots stand for days: two rows of three, at x 3.5, 6.5 and 9.5 and at y 8 and 11.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawPoint(QPointF(3.5 + 3 * col, 8 + 3 * row));
}

void drawTick(QPainter &p, const QColor &color)
{
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6, 12), QPointF(13, 3.5)}));
}

void drawBell(QPainter &p)
{
    QPainterPath bell;
    bell.moveTo(3, 12);
    bell.cubicTo(4.5, 10, 4, 3, 8, 3);
    bell.cubicTo(12, 3, 11.5, 10, 13, 12);
    bell.closeSubpath();
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(0xf9, 0xa8, 0x25));
    p.drawPath(bell);
    p.drawEllipse(QRectF(6.5, 12, 3, 2.5));
}

void drawCircleArrow(QPainter &p)
{
    p.setPen(QPen(ArrowColor, 1.8));
    p.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree. The arc runs 280 degrees starting at 40, which
    // leaves an 80-degree gap on the right, and the head is drawn at the arc's upper end near 40
    // degrees.
    p.drawArc(QRectF(3, 3, 10, 10), 40 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ArrowColor);
    p.drawPolygon(QPolygonF({QPointF(11, 1.5), QPointF(14.5, 5.5), QPointF(9.5, 6.5)}));
}

void draw(QPainter &p, CalendarGlyph which)
{
    switch (which) {
    case CalendarGlyph::NewEvent:
        drawPage(p);
        drawPlus(p);
        break;
    case CalendarGlyph::DeleteEvent:
        drawPage(p);
        drawCross(p);
        break;
    case CalendarGlyph::Print:
        drawPrinter(p);
        break;
    case CalendarGlyph::Mark:
        drawTick(p, QColor(0x2e, 0x7d, 0x32));
        break;
    case CalendarGlyph::DeleteDone:
        drawTick(p, QColor(0x2e, 0x7d, 0x32));
        drawCross(p);
        break;
    case CalendarGlyph::Priority:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc6, 0x28, 0x28));
        p.drawRect(QRectF(6.5, 2, 3, 8));
        p.drawEllipse(QRectF(6.5, 11.5, 3, 3));
        break;
    case CalendarGlyph::Recurring:
        drawCircleArrow(p);
        break;
    case CalendarGlyph::Notify:
        drawBell(p);
        break;
    case CalendarGlyph::Move:
        drawPage(p);
        drawArrow(p, QPointF(7, 12), QPointF(15, 12));
        break;
    }
}

} // namespace

QIcon calendarGlyph(CalendarGlyph which)
{
    return drawnIcon(Side, [which](QPainter &p) { draw(p, which); });
}

} // namespace qb
