/*
 * Centres a dialog, sized to its contents, on its parent's screen or the primary screen; with no
 * screen it stays put.
 */
#include "shell/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qb {

void centreOnScreen(QWidget &dialog)
{
    dialog.adjustSize();
    const QWidget *parent = dialog.parentWidget();
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

} // namespace qb
