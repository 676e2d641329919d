/*
 * Draws the arrow pictures as antialiased filled triangles on a transparent pixmap scaled by the
 * device pixel ratio, so the logical size stays IndexArrowPictureSize.
 */
#include "components/IndexBarPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

// A small filled chevron-like triangle centred in the picture, pointing up or down.
QPixmap arrowPicture(bool up, qreal ratio)
{
    const int side = IndexArrowPictureSize;
    // The physical size is side times ratio, e.g. 40 x 40 at ratio 2; setDevicePixelRatio then
    // makes it paint as 20 x 20 logical pixels.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The triangle is 9 wide and 5.5 tall around the centre at 10; the round one-pixel pen adds
    // half a pixel on each edge.
    const qreal mid = side / 2.0;
    const qreal halfWidth = 4.5;
    const qreal halfHeight = 2.75;
    QPainterPath path;
    if (up) {
        path.moveTo(mid, mid - halfHeight);
        path.lineTo(mid + halfWidth, mid + halfHeight);
        path.lineTo(mid - halfWidth, mid + halfHeight);
    } else {
        path.moveTo(mid - halfWidth, mid - halfHeight);
        path.lineTo(mid + halfWidth, mid - halfHeight);
        path.lineTo(mid, mid + halfHeight);
    }
    path.closeSubpath();
    const QColor ink(0x44, 0x4a, 0x55);
    p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    p.drawPath(path);
    return pixmap;
}

} // namespace

QPixmap indexBarUpPicture(qreal devicePixelRatio)
{
    return arrowPicture(true, devicePixelRatio);
}

QPixmap indexBarDownPicture(qreal devicePixelRatio)
{
    return arrowPicture(false, devicePixelRatio);
}

} // namespace qb
