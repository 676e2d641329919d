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


QIcon notesModuleIcon()
{
    // The note of the buttons, grown to the frame's 24-unit grid.
    return frameSizedIcon([](QPainter &p) {
        p.translate(1.4, 0.3);
        p.scale(1.45, 1.45);
        drawNote(p);
    });
}

} // namespace qb
