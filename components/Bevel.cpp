/*
 * Paints one single-pixel bevel ring in the palette's Light and Mid colours and then insets the
 * rectangle, so repeated calls nest rings inward.
 */
#include "components/Bevel.h"

#include <QPainter>
#include <QPalette>

namespace qb {

void drawBevelRing(QPainter &painter, QRect &rect, bool raised, const QPalette &palette)
{
    // An empty rect is left as it is: nothing is drawn and nothing is shrunk.
    if (rect.isEmpty())
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Mid);
    const QColor topLeft = raised ? light : dark;
    const QColor bottomRight = raised ? dark : light;

    painter.save();
    // Off, so the one-pixel lines stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();

    rect.adjust(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth);
}

} // namespace qb
