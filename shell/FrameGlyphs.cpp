/*
 * Paints small line-art glyphs for frame commands on a 24-unit grid and packs them into multi-size
 * icons. frameGlyph wraps drawFrameGlyph for one glyph in a callable. frameSizedIcon renders any
 * such callable through draw at five pixel sizes, each with the painter scaled so the 24 units
 * fill the pixmap.
 */
#include "shell/FrameGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qb {

namespace {

using glyph::Ink;
using glyph::Fill;

void drawWindowFrame(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(r);
    // The pen is cleared before the 2.5-unit title band, so the band is a solid fill with no
    // outline of its own.
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 2.5));
}

void drawFrameGlyph(QPainter &p, FrameGlyph glyph)
{
    switch (glyph) {
    case FrameGlyph::Tile:
        // Two frames stacked with a gap: the first ends at 11 and the second starts at 13.
        drawWindowFrame(p, QRectF(3.5, 3.5, 17, 7.5));
        drawWindowFrame(p, QRectF(3.5, 13, 17, 7.5));
        break;
    case FrameGlyph::Cascade:
        // Each frame is offset 4 units from the previous one, and later frames are painted over
        // earlier ones.
        drawWindowFrame(p, QRectF(2.5, 2.5, 12, 9));
        drawWindowFrame(p, QRectF(6.5, 6.5, 12, 9));
        drawWindowFrame(p, QRectF(10.5, 10.5, 11, 10));
        break;
    case FrameGlyph::Calculator:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Fill);
        p.drawRoundedRect(QRectF(5, 2.5, 14, 19), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 5, 9, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        // A 3×3 grid of keys, each 2.2 units wide, at steps of 3.4 across and 3.3 down. The last
        // column ends at 7.5 + 6.8 + 2.2 = 16.5, the display's right edge.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(7.5 + col * 3.4, 11 + row * 3.3, 2.2, 2.2));
        }
        break;
    case FrameGlyph::TimeSync: {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
        p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 1.6));
        p.setBrush(Qt::NoBrush);
        // drawArc takes angles in sixteenths of a degree. The two 70° arcs start at 20° and 200°,
        // on opposite sides of the clock.
        p.drawArc(QRectF(1.5, 1.5, 21, 21), 20 * 16, 70 * 16);
        p.drawArc(QRectF(1.5, 1.5, 21, 21), 200 * 16, 70 * 16);
        break;
    }
    case FrameGlyph::TimeZones:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Fill);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.setBrush(Qt::NoBrush);
        // An ellipse 8 units wide inside the 18-unit circle draws the curved meridians.
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(12, 3), QPointF(12, 21));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        p.drawLine(QPointF(4.5, 7.5), QPointF(19.5, 7.5));
        p.drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
        break;
    case FrameGlyph::Help: {
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        QFont font;
        // A pixel size of 15 in the 24-unit space scales with the painter, so the mark keeps its
        // proportion at every icon size.
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(2.5, 2.5, 19, 19), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
}

template <typename Paint>
QPixmap draw(int size, Paint &&paint)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A size of 48 gives a scale of 2, and a size of 16 gives about 0.67.
    p.scale(size / 24.0, size / 24.0);
    paint(p);
    return pixmap;
}



} // namespace


QIcon frameSizedIcon(const std::function<void(QPainter &)> &paint)
{
    QIcon icon;
    // QIcon picks the nearest of these pixmaps for each size asked for.
    for (int size : {16, 20, 24, 32, 48})
        icon.addPixmap(draw(size, paint));
    return icon;
}

QIcon frameGlyph(FrameGlyph glyph)
{
    return frameSizedIcon([glyph](QPainter &p) { drawFrameGlyph(p, glyph); });
}

} // namespace qb
