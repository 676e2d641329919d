/*
 * Paints the note panel's tool button pictures on a Side-by-Side square, using the shared glyph
 * colours and parts. notePanelGlyph() hands drawnIcon a painting function that calls draw() for
 * the requested glyph. Open and Print reuse the shared folder and printer drawings. The other
 * glyphs are built here from rectangles, lines, ellipses, text and paths. The page helper is
 * shared between Copy and Paste, and the arrow helper between Undo and Redo.
 */
#include "shell/NotePanelGlyphs.h"

#include "shell/DrawnIcon.h"
#include "shell/GlyphParts.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

using namespace glyph;

const QColor Paper(255, 255, 255);

// Draws ruled lines every 2 pixels, starting 3 below the top, while y stays above bottom - 1. For
// the Copy page at (1.5, 1.5, 8, 10) that gives y = 4.5, 6.5 and 8.5.
void drawPage(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(Paper);
    p.drawRect(r);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// Four lines of text set left, centred or right.
void drawAlignedLines(QPainter &p, Qt::Alignment alignment)
{
    p.setPen(QPen(Outline, 1.2));
    // Lines alternate long and short. Long lines fill x 2 to 14 in every mode. With w = 8, the
    // left line runs 2 to 10, the centred one 4 to 12 and the right-set one 6 to 14.
    const qreal widths[] = {12, 8, 12, 8};
    for (int i = 0; i < 4; ++i) {
        const qreal w = widths[i];
        qreal x = 2;
        if (alignment == Qt::AlignHCenter)
            x = 2 + (12 - w) / 2;
        else if (alignment == Qt::AlignRight)
            x = 14 - w;
        // The rows sit at y = 3.5, 6.5, 9.5 and 12.5.
        const qreal y = 3.5 + i * 3;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

void drawArrow(QPainter &p, bool backwards)
{
    // A curved arrow: undo turns left, redo turns right.
    QPainterPath path;
    if (backwards) {
        path.moveTo(13, 12);
        path.cubicTo(13, 5, 6, 4, 4, 8);
    } else {
        path.moveTo(3, 12);
        path.cubicTo(3, 5, 10, 4, 12, 8);
    }
    p.setPen(QPen(ArrowColor, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setBrush(ArrowColor);
    p.setPen(Qt::NoPen);
    // The head sits where the curve ends. For undo its points are (3, 9.5), (7.5, 6) and (7.5,
    // 11); redo mirrors them about x = 8.
    const QPointF tip = backwards ? QPointF(3, 9.5) : QPointF(13, 9.5);
    const qreal d = backwards ? 1 : -1;
    p.drawPolygon(QPolygonF({tip, tip + QPointF(d * 4.5, -3.5), tip + QPointF(d * 4.5, 1.5)}));
}

void draw(QPainter &p, NotePanelGlyph glyph)
{
    switch (glyph) {
    case NotePanelGlyph::Open: drawFolder(p); break;
    case NotePanelGlyph::Save:
        // Half-pixel coordinates put the 1-pixel outlines on whole pixels.
        p.setPen(QPen(Outline, 1));
        p.setBrush(QColor(70, 110, 180));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Paper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    case NotePanelGlyph::Print: drawPrinter(p); break;
    case NotePanelGlyph::Cut:
        p.setPen(QPen(Outline, 1.2));
        p.drawLine(QPointF(5, 2), QPointF(10.5, 10));
        p.drawLine(QPointF(11, 2), QPointF(5.5, 10));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(CrossColor, 1.3));
        p.drawEllipse(QPointF(4.5, 12), 2.2, 2.2);
        p.drawEllipse(QPointF(11.5, 12), 2.2, 2.2);
        break;
    case NotePanelGlyph::Copy:
        drawPage(p, QRectF(1.5, 1.5, 8, 10));
        drawPage(p, QRectF(6.5, 4.5, 8, 10));
        break;
    case NotePanelGlyph::Paste:
        p.setPen(QPen(Outline, 1));
        p.setBrush(QColor(180, 130, 70));
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 1.5, 4, 2));
        drawPage(p, QRectF(7.5, 6.5, 7, 8));
        break;
    case NotePanelGlyph::Undo: drawArrow(p, true); break;
    case NotePanelGlyph::Redo: drawArrow(p, false); break;
    case NotePanelGlyph::Font: {
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Outline);
        // The letter is centred in the whole square rather than placed by its baseline.
        p.drawText(QRectF(0, 0, Side, Side), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case NotePanelGlyph::AlignLeft: drawAlignedLines(p, Qt::AlignLeft); break;
    case NotePanelGlyph::AlignCenter: drawAlignedLines(p, Qt::AlignHCenter); break;
    case NotePanelGlyph::AlignRight: drawAlignedLines(p, Qt::AlignRight); break;
    case NotePanelGlyph::Bullets:
        for (int i = 0; i < 3; ++i) {
            // The bullets sit at y = 3.5, 8 and 12.5, each followed by a line from x 6 to 14.
            const qreal y = 3.5 + i * 4.5;
            p.setPen(Qt::NoPen);
            p.setBrush(Outline);
            p.drawEllipse(QPointF(3, y), 1.4, 1.4);
            p.setPen(QPen(Outline, 1.2));
            p.drawLine(QPointF(6, y), QPointF(14, y));
        }
        break;
    }
}

} // namespace

QIcon notePanelGlyph(NotePanelGlyph glyph)
{
    // The glyph is captured by value, so the painting function stays valid after this call
    // returns.
    return drawnIcon(Side, [glyph](QPainter &p) { draw(p, glyph); });
}

} // namespace qb
