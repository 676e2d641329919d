#include "notes/NotesForm.h"

#include "components/TVertIndexBar.h"
#include "platform/dbui/DBEdit.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DataSource.h"
#include "platform/dbui/GuardedCall.h"
#include "platform/system/MessageBox.h"
#include "shell/FolderTreeBinding.h"
#include "shell/FolderTreeModel.h"
#include "shell/LayoutSettings.h"
#include "shell/MainForm.h"
#include "shell/RichNotePanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>

namespace qb {

namespace {

const QString Caption = QStringLiteral("Quillbook");
constexpr int SubjectEditMargin = 50;   // the subject panel is this much wider than its field
constexpr int ListColumnSlack = 4;

} // namespace

TNotesForm::TNotesForm(TMainForm &mainForm) : ModuleWindow(mainForm, Module::Notes)
{
    m_source = new DataSource(&mainForm.dataStore().notesTable(), this);
    m_source->setObjectName(QStringLiteral("NotesSource"));
    buildLayout();
    connectCommands();
    connectMainMenu();

    // The list is ordered by subject from the start.
    m_sortIndex = NotesSubjectIndex;
    dbui::guardedCall(this, [this] { table().setIndexName(m_sortIndex); });

    // The folder tree; selecting its root runs the selection rules and the enabling.
    m_folders->setNewRecordCommands(CommandGroup(
        {mainForm.action(QStringLiteral("MMCreateNote"))},
        {findChild<QAbstractButton *>(QStringLiteral("NotesNewNoteButton"))}));
    m_folders->setDeleteFolderCommands(CommandGroup(
        {mainForm.action(QStringLiteral("MMNoteDeleteFolderItem"))},
        {findChild<QAbstractButton *>(QStringLiteral("NoteDeleteFolderButton"))}));
    m_folders->setSelectedRecords([this] { return m_grid->selectedBookmarks(); });
    connect(m_folders, &FolderTreeBinding::folderSelected, this, &TNotesForm::NotesTreeChange);
    m_folders->load();

    const Settings &settings = mainForm.settings();
    place(modulePlacement(settings, Module::Notes));

    // Nothing to delete, bookmark or move in an empty table.
    if (table().isEmpty())
        enableControls({"NotesDeleteNoteButton", "NotesGridDeleteItem", "MMDeleteNote", "MMNCreateBookmarkItem",
                        "MMNGotoBookmarkItem", "NotesCreateBookmarkButton", "NotesGotoBookmarkButton",
                        "NotesMoveNoteButton", "MMMoveNoteItem"},
                       false);

    // Panel sizes, then the list's column.
    m_leftWidth = settings.notesPos;
    m_treeHeight = settings.notesTreePos;
    const int total = qMax(m_mainSplitter->width(), m_leftWidth + 300);
    m_mainSplitter->setSizes({m_leftWidth, total - m_leftWidth});
    const int column = qMax(m_leftSplitter->height(), m_treeHeight + 200);
    m_leftSplitter->setSizes({m_treeHeight, column - m_treeHeight});
    fitListColumn();
}

TNotesForm::~TNotesForm() = default;

Table &TNotesForm::table() const
{
    return mainForm().dataStore().notesTable();
}

QString TNotesForm::stateLine() const
{
    return QStringLiteral("Notes: %1 rec.").arg(table().recordCount());
}

void TNotesForm::clipboardChanged()
{
    m_notesPanel->clipboardChanged();
}

void TNotesForm::storePanelSizes(Settings &settings) const
{
    settings.notesPos = m_leftWidth;
    settings.notesTreePos = m_treeHeight;
}

bool TNotesForm::isMemoToolBarShown() const
{
    return !m_memoBand->isHidden();
}

void TNotesForm::connectCommands()
{
    onClick("NoteNewFolderButton", &TNotesForm::NoteNewFolderButtonClick);
    onClick("NoteDeleteFolderButton", &TNotesForm::NoteDeleteFolderButtonClick);
    onClick("NotesNewNoteButton", &TNotesForm::NotesNewNoteButtonClick);
    onClick("NotesDeleteNoteButton", &TNotesForm::NotesDeleteNoteButtonClick);
    onClick("NotesMoveNoteButton", &TNotesForm::NotesMoveNoteButtonClick);
    onClick("NotesSortAscButton", &TNotesForm::NotesSortAscButtonClick);
    onClick("NotesSortDescButton", &TNotesForm::NotesSortDescButtonClick);
    onClick("NotesCreateBookmarkButton", &TNotesForm::NotesCreateBookmarkButtonClick);
    onClick("NotesGotoBookmarkButton", &TNotesForm::NotesGotoBookmarkButtonClick);

    connect(m_findEdit, &QLineEdit::textChanged, this, &TNotesForm::NotesFindEditChange);
    connect(m_indexBar, &TVertIndexBar::indexChanged, this, &TNotesForm::NotesIndexBarIndexChange);

    m_grid->setKeyHook(recordListKeys(button("NotesNewNoteButton"), button("NotesDeleteNoteButton")));
}

void TNotesForm::connectMainMenu()
{
    onMainMenuItem("MMNoteNewFolderItem", &TNotesForm::NoteNewFolderButtonClick);
    onMainMenuItem("MMNoteDeleteFolderItem", &TNotesForm::NoteDeleteFolderButtonClick);
    onMainMenuItem("MMCreateNote", &TNotesForm::NotesNewNoteButtonClick);
    onMainMenuItem("MMDeleteNote", &TNotesForm::NotesDeleteNoteButtonClick);
    onMainMenuItem("MMMoveNoteItem", &TNotesForm::NotesMoveNoteButtonClick);
    onMainMenuItem("MMNSortAscItem", &TNotesForm::NotesSortAscButtonClick);
    onMainMenuItem("MMNSortDescItem", &TNotesForm::NotesSortDescButtonClick);
    onMainMenuItem("MMNCreateBookmarkItem", &TNotesForm::NotesCreateBookmarkButtonClick);
    onMainMenuItem("MMNGotoBookmarkItem", &TNotesForm::NotesGotoBookmarkButtonClick);
}

void TNotesForm::enableNoteEditing(bool on)
{
    enableControls({"NotesSubjectDBEdit", "NotesNoteDBMemo", "NotesRuler"}, on);
    showMemoToolBar(on);
}

void TNotesForm::showMemoToolBar(bool on)
{
    m_memoBand->setVisible(on);
}

void TNotesForm::fitListColumn()
{
    m_grid->setColumnWidth(0, qMax(0, m_grid->width() - mainForm().scrollBarWidth() - ListColumnSlack));
}

void TNotesForm::placeSubjectEdit()
{
    const int width = qMax(0, m_subjectBar->width() - SubjectEditMargin);
    m_subjectEdit->setGeometry(m_subjectBar->width() - width - 2, (m_subjectBar->height() - m_subjectEdit->sizeHint().height()) / 2,
                               width, m_subjectEdit->sizeHint().height());
}

void TNotesForm::NotesSplitterMoved()
{
    m_leftWidth = m_mainSplitter->sizes().value(0, m_leftWidth);
    fitListColumn();
}

bool TNotesForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_indexPanel)
            m_indexBar->SetVSize(m_indexPanel->height() - 2);
        else if (watched == m_subjectBar)
            placeSubjectEdit();
        else if (watched == m_grid)
            fitListColumn();
    }
    return ModuleWindow::eventFilter(watched, event);
}

// --- folders ------------------------------------------------------------------------------------

void TNotesForm::NotesTreeChange(int folder)
{
    const bool root = folder == 0;
    const bool records = !table().isEmpty();
    if (records) {
        enableControls({"NotesGridAddItem"}, !root);
        enableNoteEditing(!root);
        enableControls({"NotesDeleteNoteButton", "NotesGridDeleteItem", "MMDeleteNote", "MMNCreateBookmarkItem",
                        "MMNGotoBookmarkItem", "NotesCreateBookmarkButton", "NotesMoveNoteButton",
                        "MMMoveNoteItem"},
                       true);
    } else {
        enableControls({"NotesGridAddItem"}, !root);
        enableControls({"NotesDeleteNoteButton", "NotesGridDeleteItem", "MMDeleteNote", "MMNCreateBookmarkItem",
                        "MMNGotoBookmarkItem", "NotesCreateBookmarkButton", "NotesMoveNoteButton",
                        "MMMoveNoteItem"},
                       false);
        enableNoteEditing(false);
    }
    writeStateLine();
}

void TNotesForm::NotesTreePopupMenuPopup()
{
    const bool folder = !m_folders->isRootSelected();
    enableControls({"DeleteFolderItem", "MMNoteDeleteFolderItem"}, folder);
}

void TNotesForm::NoteNewFolderButtonClick()
{
    m_folders->newFolder();
}

void TNotesForm::NoteDeleteFolderButtonClick()
{
    m_folders->deleteFolder();
}

void TNotesForm::NotesMoveNoteButtonClick()
{
    if (table().isEmpty())
        return;
    m_folders->moveRecords();
}

// --- notes --------------------------------------------------------------------------------------

void TNotesForm::NotesNewNoteButtonClick()
{
    enableNoteEditing(true);
    enableControls({"NotesDeleteNoteButton", "MMDeleteNote", "MMNCreateBookmarkItem", "NotesCreateBookmarkButton",
                    "NotesGridDeleteItem"},
                   true);
    m_subjectEdit->setFocus(Qt::OtherFocusReason);
    // The note gets its folder when it is posted.
    dbui::guardedCall(this, [this] { table().insert(); });
    writeStateLine();
}

void TNotesForm::NotesDeleteNoteButtonClick()
{
    Table &t = table();
    if (t.isEmpty())
        return;
    if (messageBox(Caption, QStringLiteral("Delete selected note?"), QMessageBox::Question,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    const QList<Bookmark> selected = m_grid->selectedBookmarks();
    dbui::guardedCall(this, [&] {
        if (selected.size() < 2) {
            t.remove();
            return;
        }
        for (const Bookmark &bm : selected) {
            if (t.gotoBookmark(bm))
                t.remove();
        }
    });
    if (t.isEmpty()) {
        // Nothing left to edit: the editor and its ruler go with the subject field.
        enableNoteEditing(false);
        enableControls({"NotesDeleteNoteButton", "NotesGridDeleteItem", "MMDeleteNote", "MMNCreateBookmarkItem",
                        "MMNGotoBookmarkItem", "NotesCreateBookmarkButton", "NotesGotoBookmarkButton",
                        "NotesMoveNoteButton", "MMMoveNoteItem"},
                       false);
    }
    writeStateLine();
}

// --- sorting and finding ------------------------------------------------------------------------

void TNotesForm::sortBy(const QString &index)
{
    const bool ascending = index == NotesSubjectIndex;
    m_sortIndex = index;
    mainForm().action(QStringLiteral("MMNSortAscItem"))->setChecked(ascending);
    mainForm().action(QStringLiteral("MMNSortDescItem"))->setChecked(!ascending);
    dbui::guardedCall(this, [this] { table().setIndexName(m_sortIndex); });
    enableControls({"NotesSortAscButton"}, !ascending);
    enableControls({"NotesSortDescButton"}, ascending);
}

void TNotesForm::NotesSortAscButtonClick()
{
    sortBy(NotesSubjectIndex);
}

void TNotesForm::NotesSortDescButtonClick()
{
    sortBy(NotesSubjectDescIndex);
}

void TNotesForm::findNearest(const QString &key)
{
    // The sort index is the only index here: searching follows the list's order.
    dbui::guardedCall(this, [&] { table().findNearest(key); });
}

void TNotesForm::NotesFindEditChange(const QString &text)
{
    findNearest(text);
}

void TNotesForm::NotesIndexBarIndexChange(QChar letter)
{
    findNearest(QString(letter));
}

// --- bookmarks ----------------------------------------------------------------------------------

void TNotesForm::NotesCreateBookmarkButtonClick()
{
    // A note still being typed is posted first, so the bookmark names a stored record.
    if (table().isEmpty() || !dbui::guardedCall(this, [this] { table().post(); }))
        return;
    m_bookmark = table().bookmark();
    m_bookmarkFolder = QPersistentModelIndex(m_folders->model()->indexOf(m_folders->selectedFolder()));
    enableControls({"NotesGotoBookmarkButton", "MMNGotoBookmarkItem"}, true);
}

void TNotesForm::NotesGotoBookmarkButtonClick()
{
    bool found = false;
    if (!m_bookmark.isNull() && m_bookmarkFolder.isValid()) {
        // Selecting the folder sets its filter (none for the root) and runs the enabling.
        m_folders->selectFolder(m_folders->model()->numberOf(m_bookmarkFolder));
        found = table().gotoBookmark(m_bookmark);
    }
    if (found)
        return;
    messageBox(Caption, QStringLiteral("Bookmark not found"), QMessageBox::Warning, QMessageBox::Ok, this);
    enableControls({"NotesGotoBookmarkButton", "MMNGotoBookmarkItem"}, false);
}

} // namespace qb
