#pragma once

#include <QIcon>

class QPainter;

namespace qb {

// A note: the record picture of the New and Delete note buttons.
void drawNote(QPainter &p);
// The module's picture on the main tool bar, the Window menu and the window's caption.
QIcon notesModuleIcon();

} // namespace qb
