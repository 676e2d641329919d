#pragma once

#include <QIcon>

#include <functional>

class QPainter;

namespace qb {

// An icon drawn by code at `side` x `side` logical pixels, sharp on normal and high-density
// screens: `paint` draws in logical coordinates with antialiasing on.
QIcon drawnIcon(int side, const std::function<void(QPainter &)> &paint);

} // namespace qb
