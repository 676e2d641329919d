/*
 * Paints module and frame icons at run time with QPainter instead of loading image files. Every
 * draw function works in a 24×24 unit space. draw() scales that space to the requested pixmap
 * size, and iconOf renders five sizes into one QIcon so Qt can choose the closest one. moduleGlyph
 * and frameGlyph wrap the two dispatch switches in lambdas that iconOf calls once per size.
 */
#include "shell/ModuleGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qb {

namespace {

// These are the stroke and fill colours shared by most of the glyphs.
const QColor Ink(0x2b, 0x4c, 0x7e);
const QColor Fill(0xdd, 0xe8, 0xf6);

void drawContacts(QPainter &p)
{
    // A card with a person on it.
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Fill);
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2, 2);
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(5.5, 7, 5, 5));
    QPainterPath body;
    body.moveTo(4.5, 17.5);
    // Filling closes the open curve, which gives a solid arch from x 4.5 to 11.5 as the person's
    // shoulders.
    body.cubicTo(4.5, 12.5, 11.5, 12.5, 11.5, 17.5);
    p.drawPath(body);
    p.setPen(QPen(Ink, 1.2));
    p.drawLine(QPointF(13.5, 9), QPointF(19, 9));
    p.drawLine(QPointF(13.5, 12), QPointF(19, 12));
    p.drawLine(QPointF(13.5, 15), QPointF(17, 15));
}

void drawNotes(QPainter &p)
{
    // A page with a folded corner and lines of text.
    QPainterPath page;
    page.moveTo(5, 2.5);
    page.lineTo(15, 2.5);
    page.lineTo(19.5, 7);
    page.lineTo(19.5, 21.5);
    page.lineTo(5, 21.5);
    page.closeSubpath();
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(0xff, 0xf6, 0xd5));
    p.drawPath(page);
    p.drawPolyline(QPolygonF({QPointF(15, 2.5), QPointF(15, 7), QPointF(19.5, 7)}));
    for (double y : {10.0, 13.0, 16.0, 19.0})
        p.drawLine(QPointF(7.5, y), QPointF(y < 18 ? 17 : 13.5, y));
}

void drawCalendar(QPainter &p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 17), 2, 2);
    p.setBrush(QColor(0xc6, 0x28, 0x28));
    p.setPen(Qt::NoPen);
    // The band is inset by half the 1.2 pen on each side (2.5 + 0.6 = 3.1, 19 − 1.2 = 17.8), so it
    // fills inside the outline without covering it.
    p.drawRect(QRectF(3.1, 5.1, 17.8, 4));
    p.setBrush(Ink);
    p.drawRect(QRectF(6.5, 2.5, 1.6, 4));
    p.drawRect(QRectF(15.9, 2.5, 1.6, 4));
    // This draws a 3×4 grid of day cells at x 5, 9, 13 and 17 and at y 11, 14.3 and 17.6.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(5 + col * 4, 11 + row * 3.3, 2.2, 2));
    }
}

void drawCalls(QPainter &p)
{
    // A telephone handset.
    QPainterPath handset;
    handset.moveTo(6, 3);
    handset.lineTo(9.5, 3);
    handset.lineTo(10.5, 8);
    handset.lineTo(8, 10);
    handset.cubicTo(9.5, 13.5, 11, 15, 14, 16.5);
    handset.lineTo(16, 14);
    handset.lineTo(21, 15);
    handset.lineTo(21, 18.5);
    handset.cubicTo(21, 20.5, 19, 21.5, 17, 21);
    handset.cubicTo(10, 19.5, 4.5, 14, 3, 7);
    handset.cubicTo(2.5, 5, 4, 3, 6, 3);
    p.setPen(QPen(Ink.darker(120), 1));
    p.setBrush(QColor(0x2e, 0x7d, 0x32));
    p.drawPath(handset);
}

void drawMail(QPainter &p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Fill);
    p.drawRect(QRectF(2.5, 5.5, 19, 14));
    p.drawPolyline(QPolygonF({QPointF(2.5, 5.5), QPointF(12, 13), QPointF(21.5, 5.5)}));
    p.drawLine(QPointF(2.5, 19.5), QPointF(9.5, 11));
    p.drawLine(QPointF(21.5, 19.5), QPointF(14.5, 11));
}

// Draws a white window with a solid 2.5-unit title bar along its top edge.
void drawWindowFrame(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 2.5));
}

void drawFrameGlyph(QPainter &p, FrameGlyph glyph)
{
    switch (glyph) {
    case FrameGlyph::Tile:
        drawWindowFrame(p, QRectF(3.5, 3.5, 17, 7.5));
        drawWindowFrame(p, QRectF(3.5, 13, 17, 7.5));
        break;
    case FrameGlyph::Cascade:
        drawWindowFrame(p, QRectF(2.5, 2.5, 12, 9));
        drawWindowFrame(p, QRectF(6.5, 6.5, 12, 9));
        // The last window is narrower (11 × 10), so its right edge at 21.5 and bottom at 20.5 stay
        // inside the 24-unit space.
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
        // Angles are in sixteenths of a degree, measured counter-clockwise from 3 o'clock. This
        // arc runs from 20° to 90°, and the next one from 200° to 270°, giving two opposite arcs
        // around the clock.
        p.drawArc(QRectF(1.5, 1.5, 21, 21), 20 * 16, 70 * 16);
        p.drawArc(QRectF(1.5, 1.5, 21, 21), 200 * 16, 70 * 16);
        break;
    }
    case FrameGlyph::TimeZones:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Fill);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.setBrush(Qt::NoBrush);
        // The narrow inner ellipse draws the globe's curved meridians.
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
        // The pixel size is in the scaled 24-unit space, so the "?" shrinks and grows with the
        // icon.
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
    // A new QPixmap has undefined contents, so it is cleared to transparent before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // For a 16-pixel icon the factor is 16/24 ≈ 0.667, so a 19-unit card becomes about 12.7 pixels
    // wide.
    p.scale(size / 24.0, size / 24.0);
    paint(p);
    return pixmap;
}

template <typename Paint>
QIcon iconOf(Paint &&paint)
{
    QIcon icon;
    // The same paint callback runs once per size, producing five pixmaps in one icon.
    for (int size : {16, 20, 24, 32, 48})
        icon.addPixmap(draw(size, paint));
    return icon;
}

void drawModule(QPainter &p, Module module)
{
    switch (module) {
    case Module::Contacts:
        drawContacts(p);
        break;
    case Module::Notes:
        drawNotes(p);
        break;
    case Module::Calendar:
        drawCalendar(p);
        break;
    case Module::Calls:
        drawCalls(p);
        break;
    case Module::Mail:
        drawMail(p);
        break;
    }
}

} // namespace

QIcon moduleGlyph(Module module)
{
    return iconOf([module](QPainter &p) { drawModule(p, module); });
}

QIcon frameGlyph(FrameGlyph glyph)
{
    return iconOf([glyph](QPainter &p) { drawFrameGlyph(p, glyph); });
}

} // namespace qb
