/*
 * Draws the mail window's tool button and status icons. mailGlyph gives drawnIcon a painting
 * lambda that, by the MailGlyph value, calls one or two of the local shape helpers and sometimes
 * adds the shared plus, cross or arrow parts. Each local helper sets its own pen and brush before
 * drawing, so the helpers can be combined in any order.
 */
#include "mail/MailGlyphs.h"

#include "shell/DrawnIcon.h"
#include "shell/GlyphParts.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

using namespace glyph;

const QColor Paper(0xfb, 0xfb, 0xf4);
const QColor EnvelopeFill(0xf4, 0xe7, 0xc4);
const QColor Green(0x2e, 0x9d, 0x42);
const QColor Grey(0x9a, 0x9a, 0x9a);
const QColor Amber(0xf0, 0xa0, 0x20);

// The flap is a two-segment line from the top corners down to the middle at 60% of the height;
// with the default rectangle the point is (8, 8.9). Send, Receive and Deliver pass smaller
// rectangles to leave room for their arrows.
void drawEnvelope(QPainter &p, QRectF r = QRectF(1.5, 3.5, 13, 9))
{
    p.setPen(QPen(Outline, 0.9));
    p.setBrush(EnvelopeFill);
    p.drawRect(r);
    p.drawPolyline(QPolygonF({r.topLeft(), QPointF(r.center().x(), r.top() + r.height() * 0.6), r.topRight()}));
}

void drawPage(QPainter &p)
{
    p.setPen(QPen(Outline, 0.9));
    p.setBrush(Paper);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    p.setPen(QPen(Outline, 0.8));
    for (qreal y : {4.5, 6.5, 8.5, 10.5})
        p.drawLine(QPointF(5, y), QPointF(11, y));
}

// One open path: down the inner leg, round the bottom bend, up the left side, over the top bend
// and down the outer right leg. It is stroked with no fill, so the loops stay hollow.
void drawClip(QPainter &p)
{
    QPainterPath clip;
    clip.moveTo(10, 5);
    clip.lineTo(10, 12);
    clip.arcTo(QRectF(6, 10, 4, 4), 0, -180);
    clip.lineTo(6, 3.5);
    clip.arcTo(QRectF(6, 1.5, 5.5, 4), 180, -180);
    clip.lineTo(11.5, 12.5);
    p.setPen(QPen(Outline, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
}

// With joined, gap is 0, so the bodies meet the prongs at x 7 and 9. With gap 2, the left body
// ends at 6, the right one starts at 10, and the prongs stretch across the wider break.
void drawPlug(QPainter &p, bool joined)
{
    p.setPen(QPen(Outline, 0.9));
    p.setBrush(joined ? Green : Grey);
    const qreal gap = joined ? 0 : 2;
    p.drawRect(QRectF(2.5, 5.5, 4.5 - gap / 2, 5));
    p.drawRect(QRectF(9 + gap / 2, 5.5, 4.5, 5));
    p.drawLine(QPointF(0.5, 8), QPointF(2.5, 8));
    p.drawLine(QPointF(13.5, 8), QPointF(15.5, 8));
    p.drawLine(QPointF(7 - gap / 2, 6.5), QPointF(9 + gap / 2, 6.5));
    p.drawLine(QPointF(7 - gap / 2, 9.5), QPointF(9 + gap / 2, 9.5));
}

// Each row has a long and a short stroke, split between x 9 and 10.5.
void drawList(QPainter &p)
{
    p.setPen(QPen(Outline, 0.9));
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    for (qreal y : {5.5, 8.0, 10.5}) {
        p.drawLine(QPointF(3.5, y), QPointF(9, y));
        p.drawLine(QPointF(10.5, y), QPointF(12.5, y));
    }
}

void drawLamp(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(Outline, 0.9));
    p.setBrush(colour);
    p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
}

} // namespace

QIcon mailGlyph(MailGlyph which)
{
    return drawnIcon(Side, [which](QPainter &p) {
        switch (which) {
        case MailGlyph::NewMessage:
            drawEnvelope(p);
            drawPlus(p);
            break;
        case MailGlyph::DeleteMessage:
            drawEnvelope(p);
            drawCross(p);
            break;
        case MailGlyph::Attachments: drawClip(p); break;
        case MailGlyph::Header: drawPage(p); break;
        case MailGlyph::Connect: drawPlug(p, true); break;
        case MailGlyph::Disconnect: drawPlug(p, false); break;
        case MailGlyph::Summary: drawList(p); break;
        case MailGlyph::Deliver:
            drawEnvelope(p, QRectF(3.5, 4.5, 9, 7));
            drawArrow(p, QPointF(1, 2.5), QPointF(6, 2.5));
            drawArrow(p, QPointF(15, 13.5), QPointF(10, 13.5));
            break;
        case MailGlyph::Send:
            drawEnvelope(p, QRectF(1.5, 5.5, 10, 8));
            drawArrow(p, QPointF(9, 3), QPointF(15, 3));
            break;
        case MailGlyph::Receive:
            drawEnvelope(p, QRectF(4.5, 5.5, 10, 8));
            drawArrow(p, QPointF(7, 3), QPointF(1, 3));
            break;
        case MailGlyph::Connected: drawLamp(p, Green); break;
        case MailGlyph::Disconnected: drawLamp(p, Grey); break;
        case MailGlyph::Active: drawLamp(p, Amber); break;
        // The only lamp drawn as an unfilled ring, which tells it apart from Disconnected's filled
        // grey disc.
        case MailGlyph::Inactive:
            p.setPen(QPen(Grey, 0.9));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
            break;
        }
    });
}

} // namespace qb
