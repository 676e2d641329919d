#pragma once

#include "shell/ModuleInfo.h"
#include "shell/Settings.h"

#include <QMdiSubWindow>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QKeyEvent;
class QSplitter;

namespace qb {

class FolderTreeBinding;
class TMainForm;

// Base of the five module windows: an MDI child of the main window that lives from start-up
// to shutdown. Closing it only minimises it; activating it, by whatever means, makes its module
// menu the enabled one and puts its state line into the status bar.
class ModuleWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    ModuleWindow(TMainForm &mainForm, Module module);

    Module module() const { return m_module; }
    const ModuleInfo &info() const { return moduleInfo(m_module); }
    TMainForm &mainForm() const { return m_mainForm; }

    // The text the main window shows in its first status panel while this window is active.
    virtual QString stateLine() const = 0;
    // Called on every change of the clipboard once all five module windows exist.
    virtual void clipboardChanged() {}
    // The window's folder tree, if it has one: its file is kept up to date with the tables.
    virtual FolderTreeBinding *folderTree() const { return nullptr; }
    // Called at shutdown before the layout is written: put the panel sizes into the settings.
    virtual void storePanelSizes(Settings &settings) const { Q_UNUSED(settings); }

    // Adds the window to the main window's MDI area and applies a stored placement.
    void place(const WindowPlacement &placement);
    // The placement to store: the current state, and the bounds of the normal window.
    WindowPlacement placement() const;

    // Brings the window to the front (restoring it when minimised), which activates it.
    void bringForward();
    // Re-runs the activation bookkeeping (also done on every activation).
    void updateFrame();

protected:
    QAbstractButton *button(const char *name) const;
    // Runs `command` of the window when the named button is clicked, or the named main menu item
    // chosen.
    template <typename Window>
    void onClick(const char *buttonName, void (Window::*command)())
    {
        connectClick(buttonName, [this, command] { (static_cast<Window *>(this)->*command)(); });
    }
    template <typename Window>
    void onMainMenuItem(const char *itemName, void (Window::*command)())
    {
        connectMainMenuItem(itemName, [this, command] { (static_cast<Window *>(this)->*command)(); });
    }
    // The body of a window with folders and a list: the cool bar above, the letter index at the
    // left edge and the splitter of the left panel and the rest.
    void setFolderWindowBody(const char *bodyName, QWidget *coolBar, QWidget *indexPanel, QSplitter *splitter);
    // The splitter of such a window; the right side takes what the window grows by.
    static QSplitter *mainSplitter(const char *name, QWidget *left, QWidget *right);

    // Enables or disables, by name, the window's own controls and pop-up items and the items of
    // the main menu.
    void enableControls(std::initializer_list<const char *> names, bool on);
    // Puts stateLine() into the main window's status bar.
    void writeStateLine();
    // The key hook of a record list: Ctrl+Insert and Ctrl+Delete press the New and Delete
    // buttons, and only while those buttons are enabled.
    static std::function<bool(QKeyEvent *)> recordListKeys(QAbstractButton *newButton, QAbstractButton *deleteButton);

    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void connectClick(const char *buttonName, std::function<void()> command);
    void connectMainMenuItem(const char *itemName, std::function<void()> command);
    void rememberNormalBounds();

    TMainForm &m_mainForm;
    Module m_module;
    QRect m_normalBounds;
};

} // namespace qb
