#pragma once

#include "contacts/ContactsFields.h"
#include "platform/db/Table.h"
#include "shell/ModuleWindow.h"

#include <QPersistentModelIndex>
#include <memory>

class QComboBox;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QWidget;

namespace qb {

class ContactsOverview;
class DBGrid;
class DataSource;
class FolderTreeBinding;
class RichNotePanel;
class TVertIndexBar;

// The address book window: the contacts of ContactsTable in a folder tree and a list, with
// finding, sorting, bookmarks, new, delete and move, and four pages editing the current contact.
class TableView;

class TContactsForm : public ModuleWindow {
    Q_OBJECT

public:
    explicit TContactsForm(TMainForm &mainForm);
    ~TContactsForm() override;

    QString stateLine() const override;
    FolderTreeBinding *folderTree() const override { return m_folders; }
    void storePanelSizes(Settings &settings) const override;
    void clipboardChanged() override;

    Table &table() const;
    DataSource *contactsSource() const { return m_source; }
    FolderTreeBinding &folders() const { return *m_folders; }
    DBGrid *grid() const { return m_grid; }
    QTabWidget *pages() const { return m_pages; }
    RichNotePanel &notesPanel() const { return *m_notesPanel; }

    QString findIndex() const { return m_findIndex; }
    QString sortIndex() const { return m_sortIndex; }
    int leftPanelWidth() const { return m_leftWidth; }
    int overviewWidth() const;

public slots:
    void ContactsNewContactButtonClick();
    void ContactsDeleteContactButtonClick();
    void ContactsReportButtonClick();
    void ContactsSortAscButtonClick();
    void ContactsSortDescButtonClick();
    void ContactsCreateBookmarkButtonClick();
    void ContactsGotoBookmarkButtonClick();
    void ContactsFindEditChange(const QString &text);
    void ContactsFindComboBoxChange(int entry);
    void ContactsIndexBarIndexChange(QChar letter);
    void ContNewFolderButtonClick();
    void ContDeleteFolderButtonClick();
    void ContMoveContButtonClick();
    void ContactsEMailSendButtonClick();
    void ContactsPEMailSendButtonClick();
    void ContactsURLButtonClick();
    // The picture of an overview row: its page, and the focus in its editor.
    void OverviewBallClick(const qb::OverviewRow &row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildCoolBar();
    QWidget *buildIndexPanel();
    QWidget *buildLeftPanel();
    QWidget *buildPages();
    void connectCommands();
    void connectMainMenu();

    // Enabling after the tree's selection rules ran for a newly selected folder.
    void ContTreeChange(int folder);
    // Enables or disables the window's controls and the main menu's items of these names.
    // Goes to the record nearest to `key` in `index`, then returns to the sort index.
    void findIn(const QString &index, const QString &key);
    void sortBy(const QString &index);
    void sendMail(const char *addressField, const char *subjectField);

    DataSource *m_source = nullptr;
    FolderTreeBinding *m_folders = nullptr;
    DBGrid *m_grid = nullptr;
    QTabWidget *m_pages = nullptr;
    ContactsOverview *m_overview = nullptr;
    RichNotePanel *m_notesPanel = nullptr;
    QSplitter *m_mainSplitter = nullptr;
    QWidget *m_indexPanel = nullptr;
    TVertIndexBar *m_indexBar = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QComboBox *m_findChooser = nullptr;

    QString m_findIndex = ContactsNameIndex;
    QString m_sortIndex = ContactsNameIndex;
    // Searches in the find order without switching the list's own index.
    std::unique_ptr<TableView> m_finder;
    int m_leftWidth = 219;
    Bookmark m_bookmark;
    QPersistentModelIndex m_bookmarkFolder;
};

} // namespace qb
