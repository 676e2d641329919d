#pragma once

#include "data/DataStore.h"
#include "shell/ModuleInfo.h"
#include "shell/Settings.h"

#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace qb {

class AutoSave;
class ModuleWindow;
class SharedDialogs;
class TrayMode;

// The main window of qbook: an MDI frame that owns the tables, holds the settings in memory, and
// carries the main menu, the tool bar and the status bar through which every module window's
// commands are reached. Building it loads the six tables; a table that cannot be read raises
// DbError out of the constructor.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    DataStore &dataStore() { return m_data; }
    Settings &settings() { return m_settings; }
    const Settings &settings() const { return m_settings; }
    QString installDir() const;

    QMdiArea *mdiArea() const { return m_mdiArea; }
    QAction *action(const QString &objectName) const;
    QMenu *menu(const QString &objectName) const;
    QToolBar *toolBar() const { return m_toolBar; }
    QLabel *statePanel() const { return m_statePanel; }
    QLabel *hintPanel() const { return m_hintPanel; }
    TrayMode &trayMode() const { return *m_tray; }

    // Shared resources of the module windows.
    int scrollBarWidth() const { return m_scrollBarWidth; }
    // MainOpenDialog, MainSaveDialog and MainFontDialog of the note panels.
    SharedDialogs &sharedDialogs() const { return *m_dialogs; }
    // The calendar marks 2001 (done), 2002 (recurring), 2003 (notify), 2004 (high), 2005 (low).
    QPixmap calendarMark(int resourceId) const;
    QIcon moduleIcon(Module module) const;

    // Module windows register themselves here once created; the frame forwards to them.
    void addModuleWindow(ModuleWindow *window);
    ModuleWindow *moduleWindow(Module module) const { return m_modules[static_cast<int>(module)]; }
    bool allModulesCreated() const;
    // The bookkeeping every module window runs when it is activated.
    void moduleActivated(ModuleWindow &window);
    void setStateLine(const QString &text);

    // Starts an outgoing message in the Mail window to `to`, with `subject` when given. The Mail
    // window supplies the handler; without one nothing happens.
    using OutgoingMessageHandler = std::function<void(const QString &to, const std::optional<QString> &subject)>;
    void setOutgoingMessageHandler(OutgoingMessageHandler handler) { m_outgoingMessage = std::move(handler); }
    void startOutgoingMessage(const QString &to, const std::optional<QString> &subject = std::nullopt) const;

    // Posts the update notification "QBK_UPNOTIFY" to the other programs.
    void postUpdateNotification();
    bool isShuttingDown() const { return m_shutdownState != ShutdownState::Running; }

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
    void MMContactsModeItemClick();
    void MMNotesModeItemClick();
    void MMCalendarModeItemClick();
    void MMCallsModeItemClick();
    void MMMailModeItemClick();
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
    void loadPictures();
    void placeWindow();
    void bringModuleForward(Module module);
    void setModuleMenuEnabled(QMenu *menu, bool enabled);
    void startSibling(const char *programName);
    // False when the user chose to keep the program open after a failed save.
    bool runShutdown();
    // Tells what could not be saved and, unless the user keeps the program open, writes a
    // recovery copy. False: keep running.
    bool handleUnsavedData(const QList<DataStore::SaveFailure> &tables, const QList<ModuleWindow *> &folders,
                           const QStringList &folderErrors);
    void storeLayout();

    DataStore m_data;
    Settings m_settings;
    QMdiArea *m_mdiArea = nullptr;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_statePanel = nullptr;
    QLabel *m_hintPanel = nullptr;
    QActionGroup *m_windowItems = nullptr;
    QActionGroup *m_moduleButtons = nullptr;
    TrayMode *m_tray = nullptr;
    SharedDialogs *m_dialogs = nullptr;
    std::array<ModuleWindow *, 5> m_modules{};
    std::array<QPixmap, 5> m_calendarMarks;
    int m_scrollBarWidth = 0;
    ShutdownState m_shutdownState = ShutdownState::Running;
    bool m_unattended = false;
    std::unique_ptr<AutoSave> m_autoSave;
    OutgoingMessageHandler m_outgoingMessage;
};

} // namespace qb
