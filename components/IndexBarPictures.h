#pragma once

#include <QPixmap>

namespace qb {

// The pictures of the index bar's arrow buttons, 20 x 20 pixels, drawn at the screen's pixel
// ratio so they stay sharp on high-density displays.
inline constexpr int IndexArrowPictureSize = 20;

QPixmap indexBarUpPicture(qreal devicePixelRatio = 1.0);
QPixmap indexBarDownPicture(qreal devicePixelRatio = 1.0);

} // namespace qb
