#include "notes/NotesGlyphs.h"

#include "shell/FrameGlyphs.h"
#include "shell/GlyphParts.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

using namespace glyph;

const QColor PaperFill(255, 250, 205);
const QColor LineColor(150, 150, 170);

} // namespace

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

namespace {


void drawModule(QPainter &p)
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

} // namespace

QIcon notesModuleIcon()
{
    return frameSizedIcon(drawModule);
}

} // namespace qb
