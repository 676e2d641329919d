#include "notes/NotesGlyphs.h"

#include "shell/DrawnIcon.h"
#include "shell/GlyphParts.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

using namespace glyph;

const QColor PaperFill(255, 250, 205);
const QColor LineColor(150, 150, 170);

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
