/*
 * Draws the Contacts module's icons with QPainter instead of loading images: small glyphs for the
 * window's buttons and overview pictures, and a larger module icon. contactsGlyph hands drawnIcon
 * a lambda that dispatches on the glyph through draw. contactsModuleIcon hands drawModule to
 * frameSizedIcon, and both helpers supply the painter. Coordinates ending in .5 put 1-pixel
 * outlines on pixel centers so the lines stay sharp.
 */
#include "contacts/ContactsGlyphs.h"

#include "shell/DrawnIcon.h"
#include "shell/FrameGlyphs.h"
#include "shell/GlyphParts.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace qb {

namespace {

using namespace glyph;

// Fill of the person figure drawn by drawContact.
const QColor PersonFill(80, 130, 200);

} // namespace

void drawContact(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(PersonFill);
    p.drawEllipse(QRectF(3.5, 1.5, 6, 6));
    QPainterPath body;
    body.moveTo(1.5, 14.5);
    // The shoulders are a cubic arc from one bottom corner up and back down to the other, closed
    // along the bottom edge.
    body.cubicTo(1.5, 8.5, 11.5, 8.5, 11.5, 14.5);
    body.closeSubpath();
    p.drawPath(body);
}

namespace {

void drawPhone(QPainter &p)
{
    QPainterPath handset;
    handset.moveTo(2, 5);
    // The handset's top arc leads down to its ear and mouth pieces at y 7, with a notch between
    // them. Below it sits the rounded body with three white keys.
    handset.cubicTo(2, 2, 14, 2, 14, 5);
    handset.lineTo(14, 7);
    handset.lineTo(11, 7);
    handset.lineTo(10.5, 5.5);
    handset.lineTo(5.5, 5.5);
    handset.lineTo(5, 7);
    handset.lineTo(2, 7);
    handset.closeSubpath();
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(50, 50, 50));
    p.drawPath(handset);
    p.setBrush(QColor(120, 120, 120));
    p.drawRoundedRect(QRectF(3.5, 8.5, 9, 6), 1.5, 1.5);
    p.setPen(Qt::white);
    for (int i = 0; i < 3; ++i)
        p.drawPoint(QPointF(5.5 + 2.5 * i, 11.5));
}

void drawEnvelope(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(250, 245, 220));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    // The two flap lines meet at the middle, at (8, 9).
    p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
    p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
}

void drawGlobe(QPainter &p)
{
    p.setPen(QPen(QColor(30, 80, 150), 1));
    p.setBrush(QColor(150, 200, 240));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::NoBrush);
    // A narrow ellipse forms the meridian, and three lines form the equator and two parallels.
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
    p.drawLine(QPointF(3, 11.5), QPointF(13, 11.5));
}

void drawCalendar(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.setBrush(QColor(200, 60, 60));
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(QColor(100, 100, 100));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawPoint(QPointF(3.5 + 3 * col, 7.5 + 2.5 * row));
}

void drawBall(QPainter &p)
{
    // Placing the focal point (5, 5) up and left of the center (6, 6) puts the light highlight
    // toward the top left, shading to dark blue at radius 7.
    QRadialGradient g(QPointF(6, 6), 7, QPointF(5, 5));
    g.setColorAt(0, QColor(200, 225, 255));
    g.setColorAt(1, QColor(30, 90, 180));
    p.setPen(QPen(QColor(20, 60, 130), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
}

void draw(QPainter &p, ContactsGlyph glyph)
{
    switch (glyph) {
    case ContactsGlyph::Dial:
        drawPhone(p);
        break;
    case ContactsGlyph::SendMail:
        drawEnvelope(p);
        break;
    case ContactsGlyph::OpenUrl:
        drawGlobe(p);
        break;
    case ContactsGlyph::CreateEvent:
        drawCalendar(p);
        break;
    case ContactsGlyph::EditBall:
        drawBall(p);
        break;
    }
}


void drawModule(QPainter &p)
{
    // A card with a person on it.
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Fill);
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2, 2);
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    // The head and shoulders are filled with Ink and drawn with no pen. The three lines to their
    // right, the last one shorter, suggest text on the card.
    p.drawEllipse(QRectF(5.5, 7, 5, 5));
    QPainterPath body;
    body.moveTo(4.5, 17.5);
    body.cubicTo(4.5, 12.5, 11.5, 12.5, 11.5, 17.5);
    p.drawPath(body);
    p.setPen(QPen(Ink, 1.2));
    p.drawLine(QPointF(13.5, 9), QPointF(19, 9));
    p.drawLine(QPointF(13.5, 12), QPointF(19, 12));
    p.drawLine(QPointF(13.5, 15), QPointF(17, 15));
}

} // namespace

QIcon contactsModuleIcon()
{
    return frameSizedIcon(drawModule);
}

QIcon contactsGlyph(ContactsGlyph glyph)
{
    return drawnIcon(Side, [glyph](QPainter &p) { draw(p, glyph); });
}

} // namespace qb
