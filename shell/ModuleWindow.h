#pragma once

#include "shell/ModuleContext.h"
#include "shell/Settings.h"

#include <QMdiSubWindow>

#include <functional>

class QAbstractButton;
class QKeyEvent;

namespace qb {

class CommandSet;
class FolderTreeBinding;

// Base of the module windows: an MDI child of the main window that lives from start-up to
// shutdown. Closing it only minimises it; activating it, by whatever means, makes its module
// menu the enabled one and puts its state line into the status bar.
class ModuleWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit ModuleWindow(ModuleContext &context);

    ModuleContext &context() const { return m_context; }
    const ModuleDescription &description() const { return m_context.description(); }

    // The text the main window shows in its first status panel while this window is active.
    virtual QString stateLine() const = 0;
    // Called on every change of the clipboard once all module windows exist.
    virtual void clipboardChanged() {}
    // The window's folder tree, if it has one: its file is kept up to date with the tables.
    virtual FolderTreeBinding *folderTree() const { return nullptr; }
    // Called at shutdown before the layout is written: put the panel sizes into the settings.
    virtual void storePanelSizes(Settings &settings) const { Q_UNUSED(settings); }
    // Every command of the window with its controls.
    virtual QList<const CommandSet *> commandSets() const { return {}; }

    // Adds the window to the main window's MDI area with the placement stored in the settings.
    void place();
    void place(const WindowPlacement &placement);
    // The placement to store: the current state, and the bounds of the normal window.
    WindowPlacement placement() const;

    // Brings the window to the front (restoring it when minimised), which activates it.
    void bringForward();
    // Re-runs the activation bookkeeping (also done on every activation).
    void updateFrame();

protected:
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
    void rememberNormalBounds();

    ModuleContext &m_context;
    QRect m_normalBounds;
};

} // namespace qb
