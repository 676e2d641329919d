#include "contacts/ContactsGlyphs.h"

#include "shell/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace qb {

namespace {

constexpr int Side = 16;

const QColor Outline(60, 60, 60);
const QColor FolderFill(240, 200, 90);
const QColor PersonFill(80, 130, 200);
const QColor PlusColor(40, 150, 40);
const QColor CrossColor(200, 40, 40);
const QColor ArrowColor(40, 90, 190);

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

void drawPerson(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(PersonFill);
    p.drawEllipse(QRectF(3.5, 1.5, 6, 6));
    QPainterPath body;
    body.moveTo(1.5, 14.5);
    body.cubicTo(1.5, 8.5, 11.5, 8.5, 11.5, 14.5);
    body.closeSubpath();
    p.drawPath(body);
}

void drawPlus(QPainter &p)
{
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

void drawArrow(QPainter &p, QPointF from, QPointF to, const QColor &color)
{
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QLineF line(to, from);
    QLineF wing1 = line;
    wing1.setLength(4);
    wing1.setAngle(line.angle() + 40);
    QLineF wing2 = line;
    wing2.setLength(4);
    wing2.setAngle(line.angle() - 40);
    p.drawLine(wing1);
    p.drawLine(wing2);
}

void drawSort(QPainter &p, bool ascending)
{
    QFont f = p.font();
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Outline);
    p.drawText(QRectF(0, 0, 8, 8), Qt::AlignCenter, ascending ? QStringLiteral("A") : QStringLiteral("Z"));
    p.drawText(QRectF(0, 8, 8, 8), Qt::AlignCenter, ascending ? QStringLiteral("Z") : QStringLiteral("A"));
    drawArrow(p, QPointF(12, 2), QPointF(12, 14), ArrowColor);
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

void drawPhone(QPainter &p)
{
    QPainterPath handset;
    handset.moveTo(2, 5);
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
    p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
    p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
}

void drawGlobe(QPainter &p)
{
    p.setPen(QPen(QColor(30, 80, 150), 1));
    p.setBrush(QColor(150, 200, 240));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::NoBrush);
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
    case ContactsGlyph::NewFolder:
        drawFolder(p);
        drawPlus(p);
        break;
    case ContactsGlyph::DeleteFolder:
        drawFolder(p);
        drawCross(p);
        break;
    case ContactsGlyph::NewContact:
        drawPerson(p);
        drawPlus(p);
        break;
    case ContactsGlyph::DeleteContact:
        drawPerson(p);
        drawCross(p);
        break;
    case ContactsGlyph::Move:
        drawFolder(p);
        drawArrow(p, QPointF(4, 10), QPointF(14, 10), ArrowColor);
        break;
    case ContactsGlyph::Print:
        drawPrinter(p);
        break;
    case ContactsGlyph::SortAscending:
        drawSort(p, true);
        break;
    case ContactsGlyph::SortDescending:
        drawSort(p, false);
        break;
    case ContactsGlyph::NewBookmark:
        drawBookmark(p);
        drawPlus(p);
        break;
    case ContactsGlyph::GotoBookmark:
        drawBookmark(p);
        drawArrow(p, QPointF(8, 12), QPointF(15, 12), ArrowColor);
        break;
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

} // namespace

QIcon contactsGlyph(ContactsGlyph glyph)
{
    return drawnIcon(Side, [glyph](QPainter &p) { draw(p, glyph); });
}

} // namespace qb
