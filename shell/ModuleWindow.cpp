/*
 * Gives every module window its shared behaviour. The constructor names, titles and registers the
 * window with the host, and strips Ctrl+F4 from the system menu. place() adds the window to the
 * host's MDI area and applies a stored placement. Move and resize events keep the normal bounds
 * current, so placement() can report them even while the window is minimised or maximised.
 * Activation, whether from a state change or from bringForward(), runs updateFrame(), which tells
 * the host the module is active. Close only minimises until the host shuts down, and F1 opens the
 * module's help.
 */
#include "shell/ModuleWindow.h"

#include "platform/system/HelpViewer.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>

namespace qb {

// There is no parent at construction; place() hands the window to the MDI area, which takes it
// over.
ModuleWindow::ModuleWindow(ModuleContext &context) : QMdiSubWindow(nullptr), m_context(context)
{
    const ModuleDescription &d = description();
    setObjectName(QString::fromLatin1(d.className));
    setWindowTitle(QString::fromLatin1(d.caption));
    // With the attribute off, even a close accepted at shutdown does not delete the window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (d.icon)
        setWindowIcon(d.icon());
    context.host().addModuleWindow(this);
    // Ctrl+F4 is the main menu's (the Calls window's Window item); the system menu's Close
    // would make it ambiguous, and then neither would answer.
    if (QMenu *system = systemMenu()) {
        const QKeySequence windowItemKey(Qt::CTRL | Qt::Key_F4);
        for (QAction *item : system->actions()) {
            QList<QKeySequence> keys = item->shortcuts();
            // removeAll returns how many matches it dropped, so only actions that carried Ctrl+F4
            // get their shortcuts rewritten.
            if (keys.removeAll(windowItemKey) > 0)
                item->setShortcuts(keys);
        }
    }
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                // Only the change into the active state counts, so other state changes of an
                // already active window do not rerun the bookkeeping.
                if (newState.testFlag(Qt::WindowActive) && !oldState.testFlag(Qt::WindowActive))
                    updateFrame();
            });
}

void ModuleWindow::place()
{
    const WindowPlacement Settings::*stored = description().placement;
    // Without a stored placement, the window opens normal at the area's corner, 700 by 500.
    place(stored ? m_context.settings().*stored : WindowPlacement{0, 0, 0, 700, 500});
}

void ModuleWindow::place(const WindowPlacement &placement)
{
    m_normalBounds = boundsOf(placement);
    m_context.host().mdiArea()->addSubWindow(this);
    // The geometry is set before any show call, so a window opened minimised or maximised restores
    // to the stored bounds.
    setGeometry(m_normalBounds);
    switch (placement.state) {
    case 1:
        showMinimized();
        break;
    case 2:
        showMaximized();
        break;
    default:
        showNormal();
        setGeometry(m_normalBounds);
        break;
    }
}

WindowPlacement ModuleWindow::placement() const
{
    // These are the codes place() reads: 0 normal, 1 minimised, 2 maximised.
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    // A minimised or maximised window's geometry is not its normal one, so the last normal bounds
    // are reported instead.
    const QRect bounds = state == 0 ? geometry() : m_normalBounds;
    return {state, bounds.left(), bounds.top(), bounds.width(), bounds.height()};
}

void ModuleWindow::bringForward()
{
    if (isMinimized())
        showNormal();
    m_context.host().mdiArea()->setActiveSubWindow(this);
    // This is also called directly, because an already active window gets no activation change and
    // the state hook would stay silent.
    updateFrame();
}

void ModuleWindow::updateFrame()
{
    m_context.host().moduleActivated(*this);
}

void ModuleWindow::closeEvent(QCloseEvent *event)
{
    // Module windows live until the program ends: the close box only minimises.
    if (m_context.host().isShuttingDown()) {
        event->accept();
        return;
    }
    // Ignoring the event keeps the window open; it is minimised instead.
    event->ignore();
    showMinimized();
}

void ModuleWindow::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
    rememberNormalBounds();
}

void ModuleWindow::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    rememberNormalBounds();
}

void ModuleWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        showHelp(description().helpContext, this);
        event->accept();
        return;
    }
    QMdiSubWindow::keyPressEvent(event);
}

void ModuleWindow::rememberNormalBounds()
{
    // Moves and resizes made while minimised, maximised or hidden would overwrite the normal
    // bounds with the wrong rectangle.
    if (!isMinimized() && !isMaximized() && isVisible())
        m_normalBounds = geometry();
}

void ModuleWindow::writeStateLine()
{
    m_context.host().setStateLine(stateLine());
}

std::function<bool(QKeyEvent *)> ModuleWindow::recordListKeys(QAbstractButton *newButton, QAbstractButton *deleteButton)
{
    return [newButton, deleteButton](QKeyEvent *event) {
        // Returning false passes the key on. True means the hook consumed it, even when the button
        // is disabled and nothing is clicked.
        if (event->modifiers() != Qt::ControlModifier)
            return false;
        QAbstractButton *pressed = event->key() == Qt::Key_Insert   ? newButton
                                   : event->key() == Qt::Key_Delete ? deleteButton
                                                                    : nullptr;
        if (!pressed)
            return false;
        if (pressed->isEnabled())
            pressed->click();
        return true;
    };
}

} // namespace qb
