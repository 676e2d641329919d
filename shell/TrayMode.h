#pragma once

#include <QObject>
#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace qb {

// Tray mode of the main window: while it is on, the window and its task-bar entry are hidden and
// only the notification-area icon is left, with "&Open" and "E&xit".
class TrayMode : public QObject {
    Q_OBJECT

public:
    explicit TrayMode(QWidget *window);
    ~TrayMode() override;

    // Whether the desktop offers a notification area; without one the window is never hidden.
    bool isAvailable() const;
    // Tests pretend a notification area exists (or not); nothing restores the real answer.
    static void setAvailabilityOverride(std::optional<bool> available);

    bool isActive() const { return m_active; }
    // Hides the window and shows the icon. False (nothing changed) without a notification area.
    bool enter();
    // Removes the icon and shows the window again as it was before it was minimised: maximised
    // when it was maximised, else normal.
    void leave();

    QSystemTrayIcon *icon() const { return m_icon; }
    QMenu *popupMenu() const { return m_menu; }
    QAction *openItem() const { return m_open; }
    QAction *exitItem() const { return m_exit; }

signals:
    void exitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QSystemTrayIcon *m_icon;
    QMenu *m_menu;
    QAction *m_open;
    QAction *m_exit;
    bool m_active = false;
    // The window's state the last time it was not minimised; minimising may drop the maximised
    // flag, so it is kept here rather than read back when the tray is left.
    Qt::WindowStates m_shownState;
};

} // namespace qb
