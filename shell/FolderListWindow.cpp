/*
 * Runs the folder-list window. The constructor builds the widgets and binds the module's menu
 * items; start() then connects the commands and starts the window. Each command handler changes
 * the table or the folder tree, then passes m_state through an event function to setState.
 * setState recomputes the enabling for every offered command and tells the module whether editing
 * is possible. Finding in another index goes through a second TableView, so the list keeps its
 * order. A bookmark stores both the record and the folder it was made in.
 */
#include "shell/FolderListWindow.h"

#include "components/TVertIndexBar.h"
#include "platform/db/TableView.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DataSource.h"
#include "platform/dbui/GuardedCall.h"
#include "platform/system/MessageBox.h"
#include "shell/FolderTreeBinding.h"
#include "shell/FolderTreeModel.h"

#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>

namespace qb {

namespace {

const QString Caption = QStringLiteral("Quillbook");

} // namespace

// m_list is a reference, so the description must outlive the window.
FolderListWindow::FolderListWindow(ModuleContext &context, const FolderListDescription &description)
    : ModuleWindow(context),
      m_list(description),
      m_commands(QString::fromLatin1(context.description().className), folderListCommandNames()),
      m_sortIndex(description.ascendingIndex)
{
    // Created first because buildCoolBar and buildLeftPanel hand it to the navigator and the grid.
    m_source = new DataSource(&table(), this);
    m_source->setObjectName(QString::fromLatin1(description.sourceName));
    m_coolBar = buildCoolBar();
    buildIndexPanel();
    buildLeftPanel();
    // The context's main-menu items are bound as well, so each command reaches its button, pop-up
    // and menu controls together.
    for (const ModuleContext::MenuItem &item : context.menuItems())
        m_commands.bind(item.first, item.second);
}

FolderListWindow::~FolderListWindow() = default;

Table &FolderListWindow::table() const
{
    return context().data().table(m_list.folders.table);
}

// The description's state-line pattern gets the table's record count in its lowest-numbered place
// marker.
QString FolderListWindow::stateLine() const
{
    return QString::fromLatin1(m_list.stateLine).arg(table().recordCount());
}

// The description picks the Settings fields through member pointers; the tree height is stored
// only when the description has a field for it.
void FolderListWindow::storePanelSizes(Settings &settings) const
{
    settings.*(m_list.leftWidth) = m_leftWidth;
    if (m_list.treeHeight)
        settings.*(m_list.treeHeight) = m_treeHeight;
}

void FolderListWindow::connectCommands()
{
    m_commands.onRun(Command::NewFolder, this, [this] { newFolder(); });
    m_commands.onRun(Command::DeleteFolder, this, [this] { deleteFolder(); });
    m_commands.onRun(Command::TreeDeleteFolder, this, [this] { deleteFolder(); });
    m_commands.onRun(Command::NewRecord, this, [this] { newRecord(); });
    m_commands.onRun(Command::DeleteRecord, this, [this] { deleteRecords(); });
    m_commands.onRun(Command::MoveRecords, this, [this] { moveRecords(); });
    if (m_commands.offers(Command::Print))
        m_commands.onRun(Command::Print, this, [this] { print(); });
    m_commands.onRun(Command::SortAscending, this, [this] { sortBy(true); });
    m_commands.onRun(Command::SortAscendingItem, this, [this] { sortBy(true); });
    m_commands.onRun(Command::SortDescending, this, [this] { sortBy(false); });
    m_commands.onRun(Command::SortDescendingItem, this, [this] { sortBy(false); });
    m_commands.onRun(Command::CreateBookmark, this, [this] { createBookmark(); });
    m_commands.onRun(Command::GotoBookmark, this, [this] { gotoBookmark(); });
    m_commands.onRun(Command::GotoBookmarkItem, this, [this] { gotoBookmark(); });

    connect(m_findEdit, &QLineEdit::textChanged, this, &FolderListWindow::findText);
    connect(m_indexBar, &TVertIndexBar::indexChanged, this, &FolderListWindow::findLetter);
    if (m_list.rules.treeMenuFollowsSelection)
        connect(m_treeMenu, &QMenu::aboutToShow, this, &FolderListWindow::applyEnabling);
    m_grid->setKeyHook(recordListKeys(m_newRecordButton, m_deleteRecordButton));
    m_folders->setSelectedRecords([this] { return m_grid->selectedBookmarks(); });
    connect(m_folders, &FolderTreeBinding::folderSelected, this, &FolderListWindow::folderChanged);
}

void FolderListWindow::startRunning()
{
    // The stored sort index is applied before the folders load, so the first list already shows in
    // that order.
    dbui::guardedCall(this, [this] { table().setIndexName(m_sortIndex); });
    // Selecting the root runs the selection rules and the enabling.
    m_folders->load();
    place();
    // started() runs after load(), so it sees the records of the root selection.
    setState(started(m_state, !table().isEmpty()));

    const Settings &settings = context().settings();
    m_leftWidth = settings.*(m_list.leftWidth);
    // Example: a stored width of 219 in a 400-pixel splitter gives a total of 519, split into 219
    // and 300.
    const int total = qMax(m_mainSplitter->width(), m_leftWidth + 300);
    m_mainSplitter->setSizes({m_leftWidth, total - m_leftWidth});
    if (m_list.treeHeight) {
        m_treeHeight = settings.*(m_list.treeHeight);
        // The tree is sized the same way, leaving at least 200 pixels for the grid.
        const int column = qMax(m_leftSplitter->height(), m_treeHeight + 200);
        m_leftSplitter->setSizes({m_treeHeight, column - m_treeHeight});
    }
}

bool FolderListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps the letter bar two pixels shorter than its panel, which fits the one-pixel offset set
    // in buildIndexPanel.
    if (watched == m_indexPanel && event->type() == QEvent::Resize)
        m_indexBar->SetVSize(m_indexPanel->height() - 2);
    return ModuleWindow::eventFilter(watched, event);
}

// --- enabling -----------------------------------------------------------------------------------

void FolderListWindow::setState(const FolderListState &state)
{
    m_state = state;
    applyEnabling();
}

// Commands that are not offered are skipped. The two sort menu items stay enabled and are checked
// to show the current order.
void FolderListWindow::applyEnabling()
{
    const FolderListEnabling on = enabling(m_state, m_list.rules);
    for (int i = 0; i < m_commands.size(); ++i)
        if (m_commands.offers(i))
            m_commands.setEnabled(i, on[size_t(i)]);
    m_commands.setChecked(Command::SortAscendingItem, m_state.ascending);
    m_commands.setChecked(Command::SortDescendingItem, !m_state.ascending);
    // The module is told on every state change, even when editable did not change.
    editingChanged(m_state.editable);
}

// --- folders ------------------------------------------------------------------------------------

void FolderListWindow::folderChanged(int folder)
{
    // Folder number 0 is the root, so choosing the root gives folderSelected false.
    setState(folderChosen(m_state, folder != 0, !table().isEmpty()));
    writeStateLine();
}

void FolderListWindow::newFolder()
{
    m_folders->newFolder();
}

void FolderListWindow::deleteFolder()
{
    m_folders->deleteFolder();
}

void FolderListWindow::moveRecords()
{
    if (table().isEmpty())
        return;
    m_folders->moveRecords();
}

// --- records ------------------------------------------------------------------------------------

void FolderListWindow::newRecord()
{
    // The state changes first, so the editor controls are already on when focusNewRecord gives it
    // the focus and the insert starts.
    setState(recordAdded(m_state));
    focusNewRecord();
    // The record gets its folder when it is posted.
    dbui::guardedCall(this, [this] { table().insert(); });
    writeStateLine();
}

void FolderListWindow::deleteRecords()
{
    Table &t = table();
    if (t.isEmpty())
        return;
    // Any answer other than Yes cancels the deletion.
    if (messageBox(Caption, QString::fromLatin1(m_list.deleteQuestion), QMessageBox::Question,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    const QList<Bookmark> selected = m_grid->selectedBookmarks();
    dbui::guardedCall(this, [&] {
        // With zero or one row selected, only the current record is removed. Otherwise each
        // selected bookmark is visited and its record removed, and bookmarks that are no longer
        // found are skipped.
        if (selected.size() < 2) {
            t.remove();
            return;
        }
        for (const Bookmark &bm : selected) {
            if (t.gotoBookmark(bm))
                t.remove();
        }
    });
    // Whether records remain is read after the deletion.
    setState(recordsDeleted(m_state, !t.isEmpty(), m_list.rules));
    writeStateLine();
}

// --- sorting and finding ------------------------------------------------------------------------

void FolderListWindow::sortBy(bool ascending)
{
    // The state changes before the index does, so the sort buttons flip even if switching the
    // index fails.
    m_sortIndex = ascending ? m_list.ascendingIndex : m_list.descendingIndex;
    setState(sorted(m_state, ascending));
    dbui::guardedCall(this, [this] { table().setIndexName(m_sortIndex); });
}

void FolderListWindow::findIn(const QString &index, const QString &key)
{
    Table &t = table();
    dbui::guardedCall(this, [&] {
        // A record being typed takes part in the search.
        t.post();
        // When searching in the list's own index, the table's nearest match moves the list
        // directly.
        if (index == t.indexName()) {
            t.findNearest(key);
            return;
        }
        // The finder is created on the first search in another index and reused after that.
        if (!m_finder)
            m_finder = std::make_unique<TableView>(t);
        // The same records as the list, in the find order.
        m_finder->setIndexName(index);
        m_finder->setFilter(t.filter());
        m_finder->setFiltered(t.filtered());
        // A negative result means nothing was found, and the list stays where it was.
        const int found = m_finder->findNearest(key);
        if (found >= 0)
            t.gotoBookmark(m_finder->bookmarkAt(found));
    });
}

void FolderListWindow::findText(const QString &text)
{
    findIn(findIndex(), text);
}

void FolderListWindow::findLetter(QChar letter)
{
    // Without a letter index in the description, letters are searched in the current sort index.
    findIn(m_list.letterIndex.isEmpty() ? m_sortIndex : m_list.letterIndex, QString(letter));
}

// --- bookmarks ----------------------------------------------------------------------------------

void FolderListWindow::createBookmark()
{
    // A record still being typed is posted first, so the bookmark names a stored record.
    if (table().isEmpty() || !dbui::guardedCall(this, [this] { table().post(); }))
        return;
    // The current record is taken after the post above has stored it.
    m_bookmark = table().bookmark();
    // A persistent index follows the folder when rows move and becomes invalid once the folder is
    // removed.
    m_bookmarkFolder = QPersistentModelIndex(m_folders->model()->indexOf(m_folders->selectedFolder()));
    setState(bookmarkMade(m_state));
}

void FolderListWindow::gotoBookmark()
{
    bool found = false;
    // A null bookmark or a lost folder counts as not found.
    if (!m_bookmark.isNull() && m_bookmarkFolder.isValid()) {
        // Selecting the folder sets its filter (none for the root) and runs the enabling.
        m_folders->selectFolder(m_folders->model()->numberOf(m_bookmarkFolder));
        found = table().gotoBookmark(m_bookmark);
    }
    if (found)
        return;
    // Any failure shows the warning, and the bookmark flags are cleared, so both the Go to button
    // and the menu item turn off.
    messageBox(Caption, QStringLiteral("Bookmark not found"), QMessageBox::Warning, QMessageBox::Ok, this);
    setState(bookmarkMissing(m_state));
}

} // namespace qb
