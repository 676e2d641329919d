/*
 * Hides the main window behind a notification-area icon and brings it back. enter hides the window
 * and shows the icon. leave, reached from "&Open" or a double click on the icon, removes the icon
 * and restores the window. "E&xit" hides the icon and emits exitRequested for the owner to act on.
 * An event filter on the window records its state each time it changes to a non-minimised one, so
 * leave can restore maximised or full-screen. Availability comes from the platform unless a
 * process-wide override is set.
 */
#include "shell/TrayMode.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWidget>

namespace qb {

namespace {
std::optional<bool> &availabilityOverride()
{
    // A function-local static is shared by every TrayMode and can be set before any exists.
    static std::optional<bool> value;
    return value;
}
} // namespace

TrayMode::TrayMode(QWidget *window)
    : QObject(window), m_window(window), m_icon(new QSystemTrayIcon(this)), m_menu(new QMenu(window)),
      m_shownState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowActive))
{
    m_window->installEventFilter(this);
    m_icon->setObjectName(QStringLiteral("QbkTrayIcon"));
    m_icon->setToolTip(QStringLiteral("Quillbook"));
    // Without a window icon, the style's standard computer icon is used, so the tray entry always
    // has a picture.
    m_icon->setIcon(window->windowIcon().isNull() ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon)
                                                  : window->windowIcon());

    m_menu->setObjectName(QStringLiteral("TrayPopupMenu"));
    m_open = m_menu->addAction(QStringLiteral("&Open"));
    m_open->setObjectName(QStringLiteral("TrayOpenItem"));
    m_exit = m_menu->addAction(QStringLiteral("E&xit"));
    m_exit->setObjectName(QStringLiteral("TrayExitItem"));
    m_menu->setDefaultAction(m_open);
    m_icon->setContextMenu(m_menu);

    connect(m_open, &QAction::triggered, this, &TrayMode::leave);
    connect(m_exit, &QAction::triggered, this, [this] {
        m_icon->hide();
        emit exitRequested();
    });
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            leave();
    });
}

TrayMode::~TrayMode() = default;

bool TrayMode::isAvailable() const
{
    if (availabilityOverride())
        return *availabilityOverride();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayMode::setAvailabilityOverride(std::optional<bool> available)
{
    availabilityOverride() = available;
}

bool TrayMode::eventFilter(QObject *watched, QEvent *event)
{
    // Minimised states are skipped and the Active flag is dropped; a window that is maximised and
    // then minimised keeps Maximized recorded.
    if (watched == m_window && event->type() == QEvent::WindowStateChange && !m_window->isMinimized())
        m_shownState = m_window->windowState() & ~Qt::WindowActive;
    return QObject::eventFilter(watched, event);
}

bool TrayMode::enter()
{
    // Entering again while active changes nothing and still reports success.
    if (m_active)
        return true;
    if (!isAvailable())
        return false;
    m_active = true;
    m_window->hide();
    m_icon->show();
    return true;
}

void TrayMode::leave()
{
    if (!m_active)
        return;
    m_active = false;
    m_icon->hide();
    // Only the maximised and full-screen flags are kept; a recorded Maximized shows the window
    // maximised, anything else shows it normal.
    m_window->setWindowState(m_shownState & (Qt::WindowMaximized | Qt::WindowFullScreen));
    m_window->show();
    m_window->raise();
    // Puts keyboard focus back into the restored window.
    m_window->activateWindow();
}

} // namespace qb
