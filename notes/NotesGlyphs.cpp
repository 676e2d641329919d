#include "notes/NotesGlyphs.h"

#include "shell/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

constexpr int Side = 16;

const QColor Outline(60, 60, 60);
const QColor FolderFill(240, 200, 90);
const QColor PaperFill(255, 250, 205);
const QColor LineColor(150, 150, 170);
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

// A sheet of paper with a folded corner and a few lines of writing.
void drawNote(QPainter &p)
{
    QPainterPath sheet;
    sheet.moveTo(2.5, 1.5);
    sheet.lineTo(9.5, 1.5);
    sheet.lineTo(12.5, 4.5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(2.5, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(Outline, 1));
    p.setBrush(PaperFill);
    p.drawPath(sheet);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)}));
    p.setPen(QPen(LineColor, 1));
    for (int row = 0; row < 4; ++row)
        p.drawLine(QPointF(4.5, 6.5 + 2 * row), QPointF(row == 3 ? 8 : 10.5, 6.5 + 2 * row));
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

void drawArrow(QPainter &p, QPointF from, QPointF to)
{
    p.setPen(QPen(ArrowColor, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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

void draw(QPainter &p, NotesGlyph glyph)
{
    switch (glyph) {
    case NotesGlyph::NewFolder:
        drawFolder(p);
        drawPlus(p);
        break;
    case NotesGlyph::DeleteFolder:
        drawFolder(p);
        drawCross(p);
        break;
    case NotesGlyph::NewNote:
        drawNote(p);
        drawPlus(p);
        break;
    case NotesGlyph::DeleteNote:
        drawNote(p);
        drawCross(p);
        break;
    case NotesGlyph::Move:
        drawFolder(p);
        drawArrow(p, QPointF(4, 10), QPointF(14, 10));
        break;
    case NotesGlyph::SortAscending:
        drawSort(p, true);
        break;
    case NotesGlyph::SortDescending:
        drawSort(p, false);
        break;
    case NotesGlyph::NewBookmark:
        drawBookmark(p);
        drawPlus(p);
        break;
    case NotesGlyph::GotoBookmark:
        drawBookmark(p);
        drawArrow(p, QPointF(8, 12), QPointF(15, 12));
        break;
    }
}

} // namespace

QIcon notesGlyph(NotesGlyph glyph)
{
    return drawnIcon(Side, [glyph](QPainter &p) { draw(p, glyph); });
}

} // namespace qb
