/*
 * Builds the qbook frame: menus, tool bar, status bar and MDI area, then the settings, the
 * modules' table rules, the tables loaded from the settings' folder, and the window placement.
 * createModuleWindows later gives each module a ModuleContext; each window registers through
 * addModuleWindow into the slot of its description, and moduleActivated switches the module menus,
 * window items and buttons. Saving goes through AutoSave once startAutoSave runs, or a direct
 * saveAll without it. Closing runs runShutdown once: it saves, offers a recovery copy on failure,
 * notifies the other programs and stores the layout.
 */
#include "shell/MainForm.h"

#include "data/AutoSave.h"
#include "data/RecoveryCopy.h"
#include "platform/system/HelpViewer.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Now.h"
#include "platform/system/Shell.h"
#include "platform/system/UpdateNotification.h"
#include "shell/ConfigForm.h"
#include "shell/CurrentPrinter.h"
#include "shell/DialogRunner.h"
#include "shell/FolderTreeBinding.h"
#include "shell/ModuleWindow.h"
#include "shell/SettingsStore.h"
#include "shell/SharedDialogs.h"
#include "shell/TrayMode.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

namespace qb {

namespace {

constexpr QRect DesignedPlacement{200, 153, 787, 511};
constexpr int MainHelpContext = 42;

} // namespace

TMainForm::TMainForm(DataStore &data, QList<ModuleDescription> modules, QWidget *parent)
    : QMainWindow(parent), m_data(data), m_descriptions(std::move(modules))
{
    // Slot i belongs to module i; the entries stay null until each window calls addModuleWindow.
    m_modules.resize(m_descriptions.size());
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quillbook"));
    setWindowIcon(QApplication::windowIcon());

    // 1. Every setting starts at its default (the Settings members are initialised so).
    // 2. The update notification needs no registration: it is a signal on the session bus.
    // 3. Hints go to the status bar (event()), minimising follows the tray rule (changeEvent()).
    buildMenus();
    buildToolBar();
    buildStatusBar();
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
    m_mdiArea->setBackground(palette().brush(QPalette::Dark));
    // Each module window keeps the state it was given; activating one never maximises it.
    m_mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // Windows larger than the frame scroll, as in any MDI frame, instead of growing the frame.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    // Exit from the tray goes through close(), so it runs the same shutdown as any close.
    m_tray = new TrayMode(this);
    connect(m_tray, &TrayMode::exitRequested, this, &TMainForm::close);
    // Must follow buildMenus: every command is found by its action's object name.
    connectCommands();

    // 4. Shared constants and the settings store.
    m_scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_dialogs = new SharedDialogs(this);
    // Read before loadAll and placeWindow, which take the data folder and the main window's
    // placement from the settings.
    SettingsStore::read(m_settings);

    // 5. The modules' table rules, then the tables; an unreadable file ends the start-up.
    for (const ModuleDescription &module : m_descriptions)
        if (module.tableRules)
            module.tableRules(m_data);
    m_data.loadAll(installDir());

    // 6. The pictures are drawn where they are used; 7. the valid characters were set on the
    // tables when they were made.

    // 8. Placement.
    placeWindow();

    // 9. The clipboard watch.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::clipboardWatch);
    // Until every module window exists clipboardWatch returns at once, so this call does nothing
    // at this point.
    clipboardWatch();
}

TMainForm::~TMainForm() = default;

QString TMainForm::installDir() const
{
    return m_settings.path;
}

QAction *TMainForm::action(const QString &objectName) const
{
    // findChild searches all descendants by object name and returns null when none matches.
    return findChild<QAction *>(objectName);
}

QMenu *TMainForm::menu(const QString &objectName) const
{
    return findChild<QMenu *>(objectName);
}

void TMainForm::connectCommands()
{
    const auto bind = [this](const char *name, void (TMainForm::*slot)()) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    bind("MMCfgItem", &TMainForm::MMCfgItemClick);
    bind("MMPrintersetupItem", &TMainForm::MMPrintersetupItemClick);
    bind("MMRunREM", &TMainForm::MMRunREMClick);
    bind("MMRunQS", &TMainForm::MMRunQSClick);
    bind("MMRunSynch", &TMainForm::MMRunSynchClick);
    bind("MMExitItem", &TMainForm::MMExitItemClick);
    bind("MMTileItem", &TMainForm::MMTileItemClick);
    bind("MMCascadeItem", &TMainForm::MMCascadeItemClick);
    bind("MMMinimAllItem", &TMainForm::MMMinimAllItemClick);
    bind("MMArrangeItem", &TMainForm::MMArrangeItemClick);
    bind("MMContentsItem", &TMainForm::MMContentsItemClick);
    // Each window item captures its module's index, so bringModuleForward knows which slot to
    // raise.
    for (qsizetype i = 0; i < m_descriptions.size(); ++i)
        connect(action(QString::fromLatin1(m_descriptions[i].windowItem.name)), &QAction::triggered, this,
                [this, i] { bringModuleForward(i); });
}

void TMainForm::bindMenuItem(const char *item, std::function<void()> run)
{
    // An item name with no action is skipped without a message; the frame is the connection's
    // context, so it ends with the frame.
    if (QAction *a = action(QString::fromLatin1(item)))
        connect(a, &QAction::triggered, this, std::move(run));
}

int TMainForm::runDialog(QDialog &dialog) const
{
    return qb::runDialog(dialog, m_runDialog);
}

void TMainForm::placeWindow()
{
    const WindowPlacement &placement = m_settings.mainWindow;
    // State 0 restores the stored bounds; any other state uses the designed rectangle, and 2 also
    // maximises. With state 2 the window opens maximised over 200, 153, 787 x 511, the geometry it
    // returns to when restored.
    if (placement.state == 0) {
        setGeometry(boundsOf(placement));
    } else {
        setGeometry(DesignedPlacement);
        if (placement.state == 2)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
}

// --- module windows -----------------------------------------------------------------------------

void TMainForm::createModuleWindows()
{
    // Runs from the last module to the first.
    for (qsizetype i = m_descriptions.size() - 1; i >= 0; --i) {
        const ModuleDescription &module = m_descriptions[i];
        auto context = std::make_unique<ModuleContext>(module, m_data, m_settings, *m_dialogs, *this);
        QList<ModuleContext::MenuItem> items;
        for (const MenuEntry &row : module.menu) {
            // Rows with a negative command are not handed to the module; item rows pass their
            // action, menu rows the submenu's menuAction.
            if (row.command < 0)
                continue;
            if (row.kind == MenuEntry::Item)
                items.append({row.command, action(QString::fromLatin1(row.name))});
            else if (row.kind == MenuEntry::Menu)
                items.append({row.command, menu(QString::fromLatin1(row.name))->menuAction()});
        }
        context->setMenuItems(items);
        // The window adds itself to the frame, which owns it from then on.
        module.createWindow(*context);
        // The context is kept for the frame's lifetime, since the window it created may still use
        // it.
        m_contexts.push_back(std::move(context));
    }
}

void TMainForm::addModuleWindow(ModuleWindow *window)
{
    // Matched by address, so a window's description() must be the element held in m_descriptions,
    // not a copy; a window matching no element is ignored.
    for (qsizetype i = 0; i < m_descriptions.size(); ++i)
        if (&m_descriptions[i] == &window->description())
            m_modules[i] = window;
}

ModuleWindow *TMainForm::moduleWindow(const QString &className) const
{
    for (ModuleWindow *w : m_modules)
        if (w && w->objectName() == className)
            return w;
    return nullptr;
}

bool TMainForm::allModulesCreated() const
{
    // True also when there are no modules at all.
    return std::all_of(m_modules.begin(), m_modules.end(), [](ModuleWindow *w) { return w != nullptr; });
}

void TMainForm::moduleActivated(ModuleWindow &window)
{
    for (const ModuleDescription &module : m_descriptions) {
        // Only the activated module's menu is enabled and only its window item and button are
        // checked; all others are cleared in the same pass.
        const bool own = &module == &window.description();
        setModuleMenuEnabled(menu(QString::fromLatin1(module.menuName)), own);
        action(QString::fromLatin1(module.windowItem.name))->setChecked(own);
        action(QString::fromLatin1(module.buttonName))->setChecked(own);
    }
    setStateLine(window.stateLine());
}

void TMainForm::setStateLine(const QString &text)
{
    m_statePanel->setText(text);
}

// A disabled module menu must not answer its shortcuts either: the same keys (Ctrl+M, Shift+F1,
// ...) belong to several module menus. Each item keeps its own enabled state.
void TMainForm::setModuleMenuEnabled(QMenu *menu, bool enabled)
{
    // findChildren is recursive, so actions of submenus are covered too.
    menu->menuAction()->setEnabled(enabled);
    const QList<QAction *> actions = menu->findChildren<QAction *>();
    for (QAction *a : actions) {
        if (a->isSeparator() || a == menu->menuAction())
            continue;
        // A second disable finds the shortcut already empty and leaves the saved one alone;
        // enabling restores only actions that carry the property and then removes it, so a
        // repeated enable changes nothing.
        if (!enabled && !a->shortcut().isEmpty()) {
            a->setProperty("qbSuspendedShortcut", a->shortcut());
            a->setShortcut(QKeySequence());
        } else if (enabled && a->property("qbSuspendedShortcut").isValid()) {
            a->setShortcut(a->property("qbSuspendedShortcut").value<QKeySequence>());
            a->setProperty("qbSuspendedShortcut", QVariant());
        }
    }
}

void TMainForm::bringModuleForward(qsizetype module)
{
    // value() yields null for an index beyond the list or a window not yet created; the buttons
    // are updated either way.
    if (ModuleWindow *w = m_modules.value(module))
        w->bringForward();
    for (qsizetype i = 0; i < m_descriptions.size(); ++i)
        action(QString::fromLatin1(m_descriptions[i].buttonName))->setChecked(i == module);
}

void TMainForm::MMTileItemClick()
{
    // Horizontal tiling: the module windows stacked one above the other, full width.
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *w : windows) {
        if (!w->isMinimized())
            shown << w;
    }
    if (shown.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    // Integer division leaves the remainder unused at the bottom: a 500-pixel viewport with three
    // windows gives 166 pixels each, at 0, 166 and 332.
    const int height = area.height() / int(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        // showNormal first, so a maximised window can take the new geometry.
        shown[i]->showNormal();
        shown[i]->setGeometry(0, i * height, area.width(), height);
    }
}

void TMainForm::MMCascadeItemClick() { m_mdiArea->cascadeSubWindows(); }

void TMainForm::MMMinimAllItemClick()
{
    for (ModuleWindow *w : m_modules) {
        if (w)
            w->showMinimized();
    }
}

void TMainForm::MMArrangeItemClick()
{
    // Minimised windows line up along the bottom edge of the MDI area, in rows upwards when
    // one row is not wide enough.
    const QRect area = m_mdiArea->viewport()->rect();
    int x = 0;
    int bottom = area.height();
    int rowHeight = 0;
    for (QMdiSubWindow *w : m_mdiArea->subWindowList()) {
        if (!w->isMinimized())
            continue;
        const QSize size = w->size();
        // The x > 0 test starts a new row only after something is on the current one, so a window
        // wider than the area sits alone at x 0. With 160-pixel windows in a 400-pixel area, two
        // fit, and the third starts a row above.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            // The new row sits above the previous one by that row's tallest window.
            bottom -= rowHeight;
            rowHeight = 0;
        }
        w->move(x, bottom - size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

// --- File and Help menus ------------------------------------------------------------------------

void TMainForm::MMCfgItemClick()
{
    runPreferencesCommand(m_settings, this);
}

void TMainForm::MMPrintersetupItemClick()
{
    // The dialog edits the shared printer returned by currentPrinter(), so its settings serve
    // later printing.
    QPrintDialog dialog(&currentPrinter(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog.exec();
}

// The program is taken from the data folder in the settings, as installDir() + '/' + name.
void TMainForm::startSibling(const char *programName)
{
    // What the desktop does with a missing program is not our business; nothing is shown.
    startProgram(installDir() + QLatin1Char('/') + QString::fromLatin1(programName));
}

void TMainForm::MMRunREMClick() { startSibling("qbkrem"); }
void TMainForm::MMRunQSClick() { startSibling("qbkqs"); }
void TMainForm::MMRunSynchClick() { startSibling("qbksynch"); }
void TMainForm::MMExitItemClick() { close(); }

void TMainForm::MMContentsItemClick() { showHelpContents(this); }

// --- events -------------------------------------------------------------------------------------

bool TMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // Consumed here, so the hint shows in the hint panel rather than as the status bar's own
        // message.
        m_hintPanel->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::changeEvent(QEvent *event)
{
    // The base handler runs first, so the state is already updated when isMinimized() is read.
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_settings.minimizeToTray) {
        // Hide after the minimise has finished; without a tray the window stays an ordinary icon.
        QTimer::singleShot(0, this, [this] {
            // Checked again because the window may be restored or the setting changed before the
            // deferred call runs.
            if (isMinimized() && m_settings.minimizeToTray)
                m_tray->enter();
        });
    }
}

void TMainForm::keyPressEvent(QKeyEvent *event)
{
    // Only plain F1; with modifiers it goes on to the base class, so module menu shortcuts such as
    // Shift+F1 still work.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        showHelp(MainHelpContext, this);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TMainForm::clipboardWatch()
{
    if (!allModulesCreated())
        return;
    // Safe to dereference: the guard above ensures no slot is null.
    for (ModuleWindow *w : m_modules)
        w->clipboardChanged();
}

void TMainForm::startOutgoingMessage(const QString &to, const std::optional<QString> &subject) const
{
    // With no handler registered the request is dropped.
    if (m_outgoingMessage)
        m_outgoingMessage(to, subject);
}

void TMainForm::startMeeting(const QString &name) const
{
    if (m_meeting)
        m_meeting(name);
}

void TMainForm::startDial(const QString &number, const QString &abonent) const
{
    if (m_dial)
        m_dial(number, abonent);
}

void TMainForm::postUpdateNotification()
{
    qb::postUpdateNotification();
}

void TMainForm::saveChangedTables(SaveDone done)
{
    if (m_autoSave) {
        m_autoSave->flush(std::move(done));
        return;
    }
    QStringList problems;
    // Each failure becomes a "table: error" line.
    for (const DataStore::SaveFailure &f : m_data.saveAll(installDir()))
        problems << QStringLiteral("%1: %2").arg(DataStore::displayName(f.table), f.error);
    // done runs on a later turn of the event loop, never inside this call, the same as a caller
    // would see from an asynchronous flush.
    QTimer::singleShot(0, this, [done = std::move(done), problems] { done(problems); });
}

void TMainForm::startAutoSave()
{
    // A second call does nothing; runShutdown resets m_autoSave before calling it again so a fresh
    // one is built.
    if (m_autoSave)
        return;
    m_autoSave = std::make_unique<AutoSave>(m_data, installDir());
    for (ModuleWindow *w : m_modules) {
        FolderTreeBinding *folders = w ? w->folderTree() : nullptr;
        if (!folders)
            continue;
        // The QPointer yields empty text once the binding is destroyed, so a late save never
        // touches a deleted object.
        m_autoSave->addFolderFile(folders->filePath(), [folders = QPointer<FolderTreeBinding>(folders)] {
            return folders ? folders->fileText() : QByteArray();
        });
        connect(folders, &FolderTreeBinding::treeChanged, m_autoSave.get(), &AutoSave::noteChange);
    }
    connect(m_autoSave.get(), &AutoSave::saved, this, &TMainForm::postUpdateNotification);
    connect(m_autoSave.get(), &AutoSave::failed, this, [this](const QStringList &problems) {
        messageBox(QStringLiteral("Quillbook"),
                   QStringLiteral("Unable to save data\n\n%1\n\nYour changes are kept, and Quillbook tries again when "
                                  "you make the next change and when you close it.")
                       .arg(problems.join(QLatin1Char('\n'))),
                   QMessageBox::Warning, QMessageBox::Ok, this);
    });
}

void TMainForm::closeUnattended()
{
    // Set before close() so handleUnsavedData skips every question.
    m_unattended = true;
    close();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // runShutdown returns true for any state but Running, so a close arriving while or after it
    // runs is accepted without repeating the work.
    if (!runShutdown()) {
        event->ignore();
        return;
    }
    event->accept();
    // Also when the window was hidden in the tray and so is no "last window" to close.
    QCoreApplication::quit();
}

bool TMainForm::runShutdown()
{
    if (m_shutdownState != ShutdownState::Running)
        return true;
    m_shutdownState = ShutdownState::InProgress;
    // A write still running ends first, so the saves below write after it, never before.
    if (m_autoSave) {
        // Silenced first, so stopping or a last failed write shows no warning box during shutdown.
        disconnect(m_autoSave.get(), &AutoSave::failed, this, nullptr);
        m_autoSave->stop();
    }

    // 1. Pending records; 2. every table that can be written.
    m_data.postPending();
    const QList<DataStore::SaveFailure> failedTables = m_data.saveAll(installDir());

    // 3. Folder trees.
    QList<ModuleWindow *> failedFolders;
    QStringList folderErrors;
    for (ModuleWindow *w : m_modules) {
        QString error;
        // failedFolders and folderErrors grow together, so index i of one matches index i of the
        // other.
        if (w && w->folderTree() && !w->folderTree()->save(&error)) {
            failedFolders << w;
            folderErrors << error;
        }
    }
    if ((!failedTables.isEmpty() || !failedFolders.isEmpty())
        && !handleUnsavedData(failedTables, failedFolders, folderErrors)) {
        // The program keeps running: the state goes back to Running and auto-save, stopped above,
        // is built anew.
        m_shutdownState = ShutdownState::Running;
        m_autoSave.reset();
        startAutoSave();
        return false;
    }

    // 4. The other programs re-read what they show; 5. the layout.
    postUpdateNotification();
    storeLayout();
    // Hidden here, since the frame may still be in the tray and no window close would remove the
    // icon.
    m_tray->icon()->hide();
    m_shutdownState = ShutdownState::Done;
    return true;
}

bool TMainForm::handleUnsavedData(const QList<DataStore::SaveFailure> &tables, const QList<ModuleWindow *> &folders,
                                  const QStringList &folderErrors)
{
    const QString caption = QStringLiteral("Quillbook");
    QStringList lines;
    QList<DataStore::TableId> tableIds;
    for (const DataStore::SaveFailure &f : tables) {
        lines << QStringLiteral("%1: %2").arg(DataStore::displayName(f.table), f.error);
        tableIds << f.table;
    }
    QList<RecoveryFolderFile> folderFiles;
    // Each failed folder tree adds a message line and its current text under the file's bare name,
    // for the recovery copy.
    for (qsizetype i = 0; i < folders.size(); ++i) {
        FolderTreeBinding *tree = folders[i]->folderTree();
        lines << QStringLiteral("%1 folders: %2").arg(folders[i]->windowTitle(), folderErrors.value(i));
        folderFiles << RecoveryFolderFile{QFileInfo(tree->filePath()).fileName(), tree->fileText()};
    }

    if (!m_unattended) {
        MessageBoxCall ask{caption,
                           QStringLiteral("Unable to save data\n\n%1\n\nKeep Quillbook open, so that you can free disk "
                                          "space or mend the folder's permissions and close it again, or save a "
                                          "copy of the unsaved data in a recovery folder and quit?")
                               .arg(lines.join(QLatin1Char('\n'))),
                           QMessageBox::Critical,
                           QMessageBox::Retry | QMessageBox::Save,
                           {{QMessageBox::Retry, QStringLiteral("Keep open")},
                            {QMessageBox::Save, QStringLiteral("Save copy and quit")}}};
        // Any answer other than Save, "Keep open" or dismissing the box, keeps the program
        // running.
        if (messageBox(ask, this) != QMessageBox::Save)
            return false;
    }

    const RecoveryCopy copy = writeRecoveryCopy(m_data, tableIds, folderFiles, currentDateTime());
    // Unattended, the quit goes ahead even when the copy is partial or missing; the notice is
    // stored only when a folder was made.
    if (m_unattended) {
        // Nobody can be asked now: the next start says where the copy is.
        if (!copy.folder.isEmpty())
            rememberRecoveryNotice(copy.folder);
        return true;
    }
    if (copy.complete()) {
        messageBox(caption, QStringLiteral("A copy of the unsaved data is in the folder\n%1").arg(copy.folder),
                   QMessageBox::Information, QMessageBox::Ok, this);
        return true;
    }
    // Not even the copy could be written everywhere: quitting now loses what is missing.
    return messageBox(caption,
                      QStringLiteral("Unable to save a recovery copy either:\n\n%1\n\nQuit anyway and lose the "
                                     "data that could not be copied?")
                          .arg(copy.problems.join(QLatin1Char('\n'))),
                      QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No, this)
           == QMessageBox::Yes;
}

void TMainForm::storeLayout()
{
    // State 2 when maximised, else 0, so a minimised window is stored as normal.
    WindowPlacement main{isMaximized() ? 2 : 0, geometry().left(), geometry().top(), geometry().width(),
                         geometry().height()};
    // While maximised or minimised, geometry() is not the normal frame, so the normal geometry is
    // stored instead.
    if (isMaximized() || isMinimized()) {
        const QRect normal = normalGeometry();
        main.left = normal.left();
        main.top = normal.top();
        main.width = normal.width();
        main.height = normal.height();
    }
    m_settings.mainWindow = main;
    for (ModuleWindow *w : m_modules) {
        if (!w)
            continue;
        // A null member pointer means the module keeps no placement, but its panel sizes are still
        // stored.
        if (WindowPlacement Settings::*stored = w->description().placement)
            m_settings.*stored = w->placement();
        w->storePanelSizes(m_settings);
    }
    // Written last, after the main and module placements are all in m_settings.
    SettingsStore::writeLayout(m_settings);
}

} // namespace qb
