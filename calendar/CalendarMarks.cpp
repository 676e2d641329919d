/*
 * Draws the five pictures the calendar grids paint into their cells. calendarMark builds all of
 * them once into a static array and indexes it by the mark's enum value, so the array's order has
 * to follow the enumerators' order.
 */
#include "calendar/CalendarMarks.h"

#include <QPainter>

namespace qb {

namespace {

// Starts from a transparent pixmap, so the cell's own background shows around the shape, and turns
// on antialiasing before the caller's drawing.
template <typename Paint>
QPixmap draw(QSize size, Paint &&paint)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pm;
}

// Drawn rather than shipped: a tick, a circular arrow, a bell, and the two priority arrows.
QPixmap drawMark(CalendarMark mark)
{
    switch (mark) {
    case CalendarMark::Done:
        // The full-size marks are 16 pixels wide and 19 high, which matches the grids' minimum row
        // height.
        return draw(QSize(16, 19), [](QPainter &p) {
            p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 2.2));
            p.drawPolyline(QPolygonF({QPointF(3, 10), QPointF(7, 14), QPointF(13, 5)}));
        });
    case CalendarMark::Recurring:
        return draw(QSize(16, 19), [](QPainter &p) {
            p.setPen(QPen(QColor(0x15, 0x65, 0xc0), 1.8));
            p.drawArc(QRectF(3, 5, 10, 10), 30 * 16, 280 * 16);
            p.setBrush(QColor(0x15, 0x65, 0xc0));
            p.drawPolygon(QPolygonF({QPointF(11, 3), QPointF(14, 7), QPointF(9, 8)}));
        });
    case CalendarMark::Notify:
        return draw(QSize(16, 19), [](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf9, 0xa8, 0x25));
            p.drawChord(QRectF(3, 4, 10, 12), 0, 180 * 16);
            p.drawRect(QRectF(3, 9.5, 10, 4));
            p.drawEllipse(QRectF(6.5, 13.5, 3, 3));
        });
    case CalendarMark::HighPriority:
        // The priority arrows are only 7 pixels wide, so they fit the 9-pixel PRIORITY column.
        return draw(QSize(7, 19), [](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xc6, 0x28, 0x28));
            p.drawPolygon(QPolygonF({QPointF(3.5, 4), QPointF(7, 10), QPointF(0, 10)}));
            p.drawRect(QRectF(2, 10, 3, 5));
        });
    case CalendarMark::LowPriority:
        return draw(QSize(7, 19), [](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x15, 0x65, 0xc0));
            p.drawRect(QRectF(2, 4, 3, 5));
            p.drawPolygon(QPolygonF({QPointF(0, 9), QPointF(7, 9), QPointF(3.5, 15)}));
        });
    }
    // This is reached only for a value outside the enumerators, and it gives a null pixmap.
    return {};
}

} // namespace

QPixmap calendarMark(CalendarMark mark)
{
    // Drawn once: the grids paint them in every cell that needs one.
    static const QPixmap marks[] = {drawMark(CalendarMark::Done), drawMark(CalendarMark::Recurring),
                                    drawMark(CalendarMark::Notify), drawMark(CalendarMark::HighPriority),
                                    drawMark(CalendarMark::LowPriority)};
    return marks[int(mark)];
}

} // namespace qb
