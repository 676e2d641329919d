#pragma once

class QWidget;

namespace qb {

// Sizes a dialog to its contents and puts it in the middle of the screen its parent is on (the
// primary screen without a parent), so that it opens there rather than over the parent.
void centreOnScreen(QWidget &dialog);

} // namespace qb
