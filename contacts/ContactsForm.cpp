#include "contacts/ContactsForm.h"

#include "components/TVertIndexBar.h"
#include "contacts/ContactsOverview.h"
#include "contacts/WebAddress.h"
#include "platform/db/TableView.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DataSource.h"
#include "platform/dbui/GuardedCall.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Shell.h"
#include "shell/FolderTreeBinding.h"
#include "shell/FolderTreeModel.h"
#include "shell/LayoutSettings.h"
#include "shell/MainForm.h"
#include "shell/RichNotePanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>

namespace qb {

namespace {

const QString Caption = QStringLiteral("Quillbook");

} // namespace

TContactsForm::TContactsForm(TMainForm &mainForm) : ModuleWindow(mainForm, Module::Contacts)
{
    m_source = new DataSource(&mainForm.dataStore().contactsTable(), this);
    m_source->setObjectName(QStringLiteral("ContactsSource"));
    buildLayout();
    connectCommands();
    connectMainMenu();

    // 1. The folder tree; selecting its root runs the selection rules and the enabling.
    m_folders->setNewRecordCommands(CommandGroup(
        {mainForm.action(QStringLiteral("MMCreateContactItem"))},
        {findChild<QAbstractButton *>(QStringLiteral("ContactsNewContactButton"))}));
    m_folders->setDeleteFolderCommands(CommandGroup(
        {mainForm.action(QStringLiteral("MMContDeleteFolderItem"))},
        {findChild<QAbstractButton *>(QStringLiteral("ContDeleteFolderButton"))}));
    m_folders->setSelectedRecords([this] { return m_grid->selectedBookmarks(); });
    connect(m_folders, &FolderTreeBinding::folderSelected, this, &TContactsForm::ContTreeChange);
    m_folders->load();

    // 2. Placement.
    const Settings &settings = mainForm.settings();
    place(modulePlacement(settings, Module::Contacts));

    // 3. Find and sort by name.
    m_findIndex = m_sortIndex = ContactsNameIndex;
    table().setIndexName(m_sortIndex);
    m_findChooser->setCurrentIndex(0);

    // 4. Nothing to edit, delete, bookmark or print in an empty table.
    if (table().isEmpty())
        enableControls({"ContactsPage", "ContactsDeleteContactButton", "ContactsGridDeleteItem",
                        "MMDeleteContactItem", "MMCCreateBookmarkItem", "MMCGotoBookmarkItem",
                        "ContactsCreateBookmarkButton", "ContactsGotoBookmarkButton", "ContactsReportButton",
                        "MMPrintContactItem"},
                       false);

    // 5. Panel widths.
    m_leftWidth = settings.contactsPos;
    const int total = qMax(m_mainSplitter->width(), m_leftWidth + 300);
    m_mainSplitter->setSizes({m_leftWidth, total - m_leftWidth});
    m_overview->setLabelWidth(settings.overviewPos);
}

TContactsForm::~TContactsForm() = default;

Table &TContactsForm::table() const
{
    return mainForm().dataStore().contactsTable();
}

QString TContactsForm::stateLine() const
{
    return QStringLiteral("Contacts: %1 rec.").arg(table().recordCount());
}

int TContactsForm::overviewWidth() const
{
    return m_overview->labelWidth();
}

void TContactsForm::clipboardChanged()
{
    m_notesPanel->clipboardChanged();
}

void TContactsForm::storePanelSizes(Settings &settings) const
{
    settings.contactsPos = m_leftWidth;
    settings.overviewPos = m_overview->labelWidth();
}

void TContactsForm::connectCommands()
{
    onClick("ContNewFolderButton", &TContactsForm::ContNewFolderButtonClick);
    onClick("ContDeleteFolderButton", &TContactsForm::ContDeleteFolderButtonClick);
    onClick("ContactsNewContactButton", &TContactsForm::ContactsNewContactButtonClick);
    onClick("ContactsDeleteContactButton", &TContactsForm::ContactsDeleteContactButtonClick);
    onClick("ContMoveContButton", &TContactsForm::ContMoveContButtonClick);
    onClick("ContactsReportButton", &TContactsForm::ContactsReportButtonClick);
    onClick("ContactsSortAscButton", &TContactsForm::ContactsSortAscButtonClick);
    onClick("ContactsSortDescButton", &TContactsForm::ContactsSortDescButtonClick);
    onClick("ContactsCreateBookmarkButton", &TContactsForm::ContactsCreateBookmarkButtonClick);
    onClick("ContactsGotoBookmarkButton", &TContactsForm::ContactsGotoBookmarkButtonClick);
    onClick("ContactsEMailSendButton", &TContactsForm::ContactsEMailSendButtonClick);
    onClick("ContactsPEMailSendButton", &TContactsForm::ContactsPEMailSendButtonClick);
    onClick("ContactsURLButton", &TContactsForm::ContactsURLButtonClick);

    connect(m_findEdit, &QLineEdit::textChanged, this, &TContactsForm::ContactsFindEditChange);
    connect(m_findChooser, &QComboBox::currentIndexChanged, this, &TContactsForm::ContactsFindComboBoxChange);
    connect(m_indexBar, &TVertIndexBar::indexChanged, this, &TContactsForm::ContactsIndexBarIndexChange);

    m_grid->setKeyHook(recordListKeys(button("ContactsNewContactButton"), button("ContactsDeleteContactButton")));
}

void TContactsForm::connectMainMenu()
{
    onMainMenuItem("MMContNewFolderItem", &TContactsForm::ContNewFolderButtonClick);
    onMainMenuItem("MMContDeleteFolderItem", &TContactsForm::ContDeleteFolderButtonClick);
    onMainMenuItem("MMCreateContactItem", &TContactsForm::ContactsNewContactButtonClick);
    onMainMenuItem("MMDeleteContactItem", &TContactsForm::ContactsDeleteContactButtonClick);
    onMainMenuItem("MMMoveContItem", &TContactsForm::ContMoveContButtonClick);
    onMainMenuItem("MMPrintContactItem", &TContactsForm::ContactsReportButtonClick);
    onMainMenuItem("MMCSortAscItem", &TContactsForm::ContactsSortAscButtonClick);
    onMainMenuItem("MMCSortDescItem", &TContactsForm::ContactsSortDescButtonClick);
    onMainMenuItem("MMCCreateBookmarkItem", &TContactsForm::ContactsCreateBookmarkButtonClick);
    onMainMenuItem("MMCGotoBookmarkItem", &TContactsForm::ContactsGotoBookmarkButtonClick);
}

bool TContactsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_indexPanel && event->type() == QEvent::Resize)
        m_indexBar->SetVSize(m_indexPanel->height() - 2);
    return ModuleWindow::eventFilter(watched, event);
}

// --- folders ------------------------------------------------------------------------------------

void TContactsForm::ContTreeChange(int folder)
{
    const bool root = folder == 0;
    if (!table().isEmpty()) {
        enableControls({"ContactsGridAddItem", "ContactsGridDeleteItem", "ContactsPage"}, !root);
        enableControls({"ContactsDeleteContactButton", "ContactsGridDeleteItem", "MMDeleteContactItem",
                        "MMCCreateBookmarkItem", "MMCGotoBookmarkItem", "ContactsCreateBookmarkButton",
                        "ContMoveContButton", "MMMoveContItem"},
                       true);
    } else {
        enableControls({"ContactsGridAddItem"}, !root);
        enableControls({"ContactsDeleteContactButton", "ContactsGridDeleteItem", "MMDeleteContactItem",
                        "MMCCreateBookmarkItem", "MMCGotoBookmarkItem", "ContactsCreateBookmarkButton",
                        "ContMoveContButton", "MMMoveContItem", "ContactsPage"},
                       false);
    }
    writeStateLine();
}

void TContactsForm::ContNewFolderButtonClick()
{
    m_folders->newFolder();
}

void TContactsForm::ContDeleteFolderButtonClick()
{
    m_folders->deleteFolder();
}

void TContactsForm::ContMoveContButtonClick()
{
    if (table().isEmpty())
        return;
    m_folders->moveRecords();
}

// --- records ------------------------------------------------------------------------------------

void TContactsForm::ContactsNewContactButtonClick()
{
    enableControls({"ContactsReportButton", "MMPrintContactItem", "ContactsDeleteContactButton",
                    "MMDeleteContactItem", "MMCCreateBookmarkItem", "ContactsCreateBookmarkButton",
                    "ContactsGridDeleteItem", "ContactsPage"},
                   true);
    m_pages->setCurrentIndex(m_pages->indexOf(findChild<QWidget *>(QStringLiteral("ContactsContactSheet"))));
    findChild<QWidget *>(QStringLiteral("ContactsNameDBEdit"))->setFocus(Qt::OtherFocusReason);
    // The record gets its folder when it is posted.
    dbui::guardedCall(this, [this] { table().insert(); });
    writeStateLine();
}

void TContactsForm::ContactsDeleteContactButtonClick()
{
    Table &t = table();
    if (t.isEmpty())
        return;
    if (messageBox(Caption, QStringLiteral("Delete selected contact?"), QMessageBox::Question,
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
    if (t.isEmpty())
        enableControls({"ContactsDeleteContactButton", "ContactsGridDeleteItem", "MMDeleteContactItem",
                        "MMCCreateBookmarkItem", "MMCGotoBookmarkItem", "ContactsCreateBookmarkButton",
                        "ContactsGotoBookmarkButton", "ContactsReportButton", "MMPrintContactItem"},
                       false);
    writeStateLine();
}

void TContactsForm::ContactsReportButtonClick()
{
    // The contact sheet comes with the printed reports.
}

// --- sorting and finding ------------------------------------------------------------------------

void TContactsForm::sortBy(const QString &index)
{
    const bool ascending = index == ContactsNameIndex;
    m_sortIndex = index;
    mainForm().action(QStringLiteral("MMCSortAscItem"))->setChecked(ascending);
    mainForm().action(QStringLiteral("MMCSortDescItem"))->setChecked(!ascending);
    dbui::guardedCall(this, [this] { table().setIndexName(m_sortIndex); });
    enableControls({"ContactsSortAscButton"}, !ascending);
    enableControls({"ContactsSortDescButton"}, ascending);
}

void TContactsForm::ContactsSortAscButtonClick()
{
    sortBy(ContactsNameIndex);
}

void TContactsForm::ContactsSortDescButtonClick()
{
    sortBy(ContactsNameDescIndex);
}

void TContactsForm::findIn(const QString &index, const QString &key)
{
    Table &t = table();
    dbui::guardedCall(this, [&] {
        // A contact being typed takes part in the search, as it always did.
        t.post();
        if (!m_finder)
            m_finder = std::make_unique<TableView>(t);
        // The same records as the list, in the find order; the list keeps its own order.
        m_finder->setIndexName(index);
        m_finder->setFilter(t.filter());
        m_finder->setFiltered(t.filtered());
        const int found = m_finder->findNearest(key);
        if (found >= 0)
            t.gotoBookmark(m_finder->bookmarkAt(found));
    });
}

void TContactsForm::ContactsFindEditChange(const QString &text)
{
    findIn(m_findIndex, text);
}

void TContactsForm::ContactsFindComboBoxChange(int entry)
{
    const QList<FindChoice> &choices = contactsFindChoices();
    if (entry >= 0 && entry < choices.size())
        m_findIndex = QString::fromLatin1(choices[entry].indexName);
}

void TContactsForm::ContactsIndexBarIndexChange(QChar letter)
{
    findIn(ContactsNameIndex, QString(letter));
}

// --- bookmarks ----------------------------------------------------------------------------------

void TContactsForm::ContactsCreateBookmarkButtonClick()
{
    // A contact still being typed is posted first, so the bookmark names a stored record.
    if (table().isEmpty() || !dbui::guardedCall(this, [this] { table().post(); }))
        return;
    m_bookmark = table().bookmark();
    m_bookmarkFolder = QPersistentModelIndex(m_folders->model()->indexOf(m_folders->selectedFolder()));
    enableControls({"ContactsGotoBookmarkButton", "MMCGotoBookmarkItem"}, true);
}

void TContactsForm::ContactsGotoBookmarkButtonClick()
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
    enableControls({"ContactsGotoBookmarkButton", "MMCGotoBookmarkItem"}, false);
}

// --- pages --------------------------------------------------------------------------------------

void TContactsForm::OverviewBallClick(const OverviewRow &row)
{
    const QString page = QString::fromLatin1(row.page);
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->tabText(i) == page)
            m_pages->setCurrentIndex(i);
    }
    if (QWidget *editor = findChild<QWidget *>(QString::fromLatin1(row.editor)))
        editor->setFocus(Qt::OtherFocusReason);
}

// --- hand-over to the desktop and the Mail window -----------------------------------------------

void TContactsForm::sendMail(const char *addressField, const char *subjectField)
{
    const Table &t = table();
    const QString address = t.isEmpty() ? QString() : t.text(t.fieldIndex(QString::fromLatin1(addressField)));
    if (mainForm().settings().mailUseMAPI) {
        // A failing mail client reports nothing.
        shellOpen(mailtoUrl(address));
        return;
    }
    std::optional<QString> subject;
    if (subjectField)
        subject = t.isEmpty() ? QString() : t.text(t.fieldIndex(QString::fromLatin1(subjectField)));
    mainForm().startOutgoingMessage(address, subject);
}

void TContactsForm::ContactsEMailSendButtonClick()
{
    sendMail("EMAIL", nullptr);
}

void TContactsForm::ContactsPEMailSendButtonClick()
{
    sendMail("P_EMAIL", "P_ABONENT");
}

void TContactsForm::ContactsURLButtonClick()
{
    const Table &t = table();
    if (t.isEmpty())
        return;
    // Only web addresses reach the desktop; a missing browser reports nothing.
    if (const std::optional<QUrl> url = webAddress(t.text(t.fieldIndex(QStringLiteral("URL")))))
        shellOpen(*url);
}

} // namespace qb
