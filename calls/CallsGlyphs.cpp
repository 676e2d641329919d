/*
 * Draws the calls window's pictures with QPainter paths on a 16-unit grid. The handset path is
 * shared: the delete glyph draws it under a cross, and the module icon scales it up. The
 * statistics glyph is three filled bars on a baseline.
 */
#include "calls/CallsGlyphs.h"

#include "shell/DrawnIcon.h"
#include "shell/FrameGlyphs.h"
#include "shell/GlyphParts.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

using namespace glyph;

// The handset's fill, also reused for the third bar.
const QColor HandsetGreen(0x2e, 0x7d, 0x32);

void drawHandset(QPainter &p)
{
    QPainterPath handset;
    handset.moveTo(3.5, 1.5);
    handset.lineTo(6, 1.5);
    handset.lineTo(6.8, 5);
    handset.lineTo(5.2, 6.4);
    handset.cubicTo(6.2, 8.6, 7.4, 9.8, 9.6, 10.8);
    handset.lineTo(11, 9.2);
    handset.lineTo(14.5, 10);
    handset.lineTo(14.5, 12.5);
    handset.cubicTo(14.5, 13.9, 13.2, 14.6, 11.8, 14.3);
    handset.cubicTo(6.8, 13.3, 2.7, 9.2, 1.7, 4.2);
    // The path closes back at its start point, (3.5, 1.5).
    handset.cubicTo(1.4, 2.8, 2.2, 1.5, 3.5, 1.5);
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(HandsetGreen);
    p.drawPath(handset);
}

void drawBars(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    p.setPen(QPen(Outline, 0.8));
    const QColor colours[] = {QColor(0x42, 0x85, 0xf4), QColor(0xf4, 0xb4, 0x00), HandsetGreen};
    const qreal heights[] = {6, 11, 8};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        // Bars start at x = 2.5, 6.5 and 10.5, each 3 wide; each top is at 14 minus its height, so
        // all bottoms sit on y = 14, just above the baseline at 14.5.
        p.drawRect(QRectF(2.5 + i * 4, 14 - heights[i], 3, heights[i]));
    }
}

} // namespace

QIcon callsGlyph(CallsGlyph which)
{
    return drawnIcon(Side, [which](QPainter &p) {
        switch (which) {
        case CallsGlyph::DeleteCall:
            drawHandset(p);
            drawCross(p);
            break;
        case CallsGlyph::Statistics:
            drawBars(p);
            break;
        }
    });
}

QIcon callsModuleIcon()
{
    // The handset of the buttons, grown to the frame's 24-unit grid.
    return frameSizedIcon([](QPainter &p) {
        p.translate(0.75, 0.75);
        // Scaling by 1.4 maps the handset's 1.5–14.6 span to about 2.9–21.2 after the 0.75 shift,
        // inside the 24-unit frame.
        p.scale(1.4, 1.4);
        drawHandset(p);
    });
}

} // namespace qb
