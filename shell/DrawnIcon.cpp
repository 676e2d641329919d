/*
 * Paints `paint` into transparent pixmaps at scales 1 and 2 and gathers both in one icon.
 */
#include "shell/DrawnIcon.h"

#include <QPainter>
#include <QPixmap>

namespace qb {

QIcon drawnIcon(int side, const std::function<void(QPainter &)> &paint)
{
    QIcon icon;
    for (const qreal scale : {1.0, 2.0}) {
        QPixmap pixmap(QSize(side, side) * scale);
        // At scale 2, a side-16 icon gets a 32 by 32 pixmap drawn in the same logical coordinates.
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace qb
