#pragma once

#include "data/DataStore.h"
#include "shell/ModuleContext.h"
#include "shell/ModuleDescription.h"
#include "shell/Settings.h"

#include <QMainWindow>
#include <vector>
#include <functional>
#include <memory>
#include <optional>

class QActionGroup;
class QDialog;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace qb {

class AutoSave;
class ModuleWindow;
class SharedDialogs;
class TrayMode;

// The main window of qbook: an MDI frame that holds the settings in memory, carries the main
// menu, the tool bar and the status bar, hosts the module windows and runs the shutdown. It is
// built with the modules it hosts (in the order of their menus) and the data store it loads the
// six tables into; a table that cannot be read raises DbError out of the constructor.
class TMainForm : public QMainWindow, public ModuleHost {
    Q_OBJECT

public:
    // Runs `run` when the main-menu item (or its tool button) named `item` is chosen: how the
    // program gives the frame's commands that live outside the shell (tools, About, import).
    void bindMenuItem(const char *item, std::function<void()> run);
    // Shows the frame's modal dialogs (About and the tools); a test answers them in place of a
    // user. Without a runner the dialog runs its own exec().
    void setDialogRunner(std::function<int(QDialog &)> runner) { m_runDialog = std::move(runner); }
    int runDialog(QDialog &dialog) const;
    TMainForm(DataStore &data, QList<ModuleDescription> modules, QWidget *parent = nullptr);
    ~TMainForm() override;

    DataStore &dataStore() { return m_data; }
    Settings &settings() { return m_settings; }
    const Settings &settings() const { return m_settings; }
    QString installDir() const;

    QMdiArea *mdiArea() const override { return m_mdiArea; }
    QAction *action(const QString &objectName) const;
    QMenu *menu(const QString &objectName) const;
    QToolBar *toolBar() const { return m_toolBar; }
    QLabel *statePanel() const { return m_statePanel; }
    QLabel *hintPanel() const { return m_hintPanel; }
    TrayMode &trayMode() const { return *m_tray; }

    int scrollBarWidth() const { return m_scrollBarWidth; }
    // MainOpenDialog, MainSaveDialog and MainFontDialog of the note panels.
    SharedDialogs &sharedDialogs() const { return *m_dialogs; }
    const QList<ModuleDescription> &modules() const { return m_descriptions; }
    // The main menu as built: the frame's rows and the modules'.
    QList<MenuEntry> menuEntries() const;

    // Creates the module windows, the last module's first, so the first module's is active.
    void createModuleWindows();
    // The module windows in the order of their modules (null until created).
    QList<ModuleWindow *> moduleWindows() const { return m_modules; }
    // The window whose objectName is `className`.
    ModuleWindow *moduleWindow(const QString &className) const;
    template <typename Window>
    Window *moduleWindow() const
    {
        for (ModuleWindow *w : m_modules)
            if (auto *found = qobject_cast<Window *>(w))
                return found;
        return nullptr;
    }
    bool allModulesCreated() const;

    // ModuleHost
    void addModuleWindow(ModuleWindow *window) override;
    void moduleActivated(ModuleWindow &window) override;
    void setStateLine(const QString &text) override;
    bool isShuttingDown() const override { return m_shutdownState != ShutdownState::Running; }
    void setOutgoingMessageHandler(OutgoingMessageHandler handler) override { m_outgoingMessage = std::move(handler); }
    void startOutgoingMessage(const QString &to, const std::optional<QString> &subject) const override;
    void saveChangedTables(SaveDone done) override;
    void setMeetingHandler(MeetingHandler handler) override { m_meeting = std::move(handler); }
    void startMeeting(const QString &name) const override;
    void setDialHandler(DialHandler handler) override { m_dial = std::move(handler); }
    void startDial(const QString &number, const QString &abonent) const override;

    // Posts the update notification "QBK_UPNOTIFY" to the other programs.
    void postUpdateNotification();

    // From now on every posted change and every folder change reaches its file shortly after
    // it is made. Called once the module windows exist.
    void startAutoSave();
    AutoSave *autoSave() const { return m_autoSave.get(); }
    // Closes without asking anything (a termination signal, the end of the session): data that
    // cannot be saved goes into a recovery copy that the next start points out.
    void closeUnattended();

    // The routine the clipboard watch runs on every change.
    void clipboardWatch();

public slots:
    // File menu.
    void MMCfgItemClick();
    void MMPrintersetupItemClick();
    void MMRunREMClick();
    void MMRunQSClick();
    void MMRunSynchClick();
    void MMExitItemClick();
    // Window menu and module buttons.
    void MMTileItemClick();
    void MMCascadeItemClick();
    void MMMinimAllItemClick();
    void MMArrangeItemClick();
    // Help menu.
    void MMContentsItemClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class ShutdownState { Running, InProgress, Done };

    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void connectCommands();
    void placeWindow();
    void bringModuleForward(qsizetype module);
    void setModuleMenuEnabled(QMenu *menu, bool enabled);
    void startSibling(const char *programName);
    // False when the user chose to keep the program open after a failed save.
    bool runShutdown();
    // Tells what could not be saved and, unless the user keeps the program open, writes a
    // recovery copy. False: keep running.
    bool handleUnsavedData(const QList<DataStore::SaveFailure> &tables, const QList<ModuleWindow *> &folders,
                           const QStringList &folderErrors);
    void storeLayout();

    DataStore &m_data;
    QList<ModuleDescription> m_descriptions;
    std::vector<std::unique_ptr<ModuleContext>> m_contexts;
    Settings m_settings;
    QMdiArea *m_mdiArea = nullptr;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_statePanel = nullptr;
    QLabel *m_hintPanel = nullptr;
    QActionGroup *m_windowItems = nullptr;
    QActionGroup *m_moduleButtons = nullptr;
    TrayMode *m_tray = nullptr;
    SharedDialogs *m_dialogs = nullptr;
    QList<ModuleWindow *> m_modules;
    int m_scrollBarWidth = 0;
    ShutdownState m_shutdownState = ShutdownState::Running;
    bool m_unattended = false;
    std::unique_ptr<AutoSave> m_autoSave;
    OutgoingMessageHandler m_outgoingMessage;
    MeetingHandler m_meeting;
    DialHandler m_dial;
    std::function<int(QDialog &)> m_runDialog;
};

} // namespace qb
