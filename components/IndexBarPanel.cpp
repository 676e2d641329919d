#include "components/IndexBarPanel.h"

#include "components/Bevel.h"

#include <QPainter>

namespace qb {

TIndexInnerPanel::TIndexInnerPanel(QWidget *parent)
    : QWidget(parent)
{
    // Two bevel rings; contentsRect() then tells the letter buttons where the frame begins.
    setContentsMargins(2 * BevelWidth, 2 * BevelWidth, 2 * BevelWidth, 2 * BevelWidth);
}

void TIndexInnerPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect area = rect();
    drawBevelRing(p, area, false, palette());
    drawBevelRing(p, area, true, palette());
    p.fillRect(area, palette().color(QPalette::Base));
}

} // namespace qb
