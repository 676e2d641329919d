#pragma once

#include "data/DataStore.h"
#include "data/FolderFile.h"
#include "data/FolderTree.h"
#include "shell/DialogRunner.h"

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QWidget;

namespace qb {

class FolderTreeModel;
class TFolderMoveForm;

// What differs between the folder trees of the windows that have one.
struct FolderTreeDescription {
    DataStore::TableId table;
    const char *fileName;                   // "contacts.fld", beside the tables
    const char *treeName;                   // the tree view's objectName
    const char *deleteWithRecordsQuestion;  // asked before deleting a folder that holds records
    // The Move dialog.
    const char *moveFormName;
    const char *moveCaption;
    int moveHelpContext;
};

// A window's folder tree bound to its table: the tree view with in-place rename, the folder
// file, the selection rules (the folder filter), the folder a posted record goes into, and the
// New folder, Delete folder and Move commands. The window enables its commands on
// folderSelected().
class FolderTreeBinding : public QObject {
    Q_OBJECT

public:
    // Creates the view as a child of `viewParent` and answers the table's folder rule from now
    // on. Call load() once the window listens to folderSelected().
    FolderTreeBinding(DataStore &store, const FolderTreeDescription &description, const QString &installDir,
                      QWidget *viewParent);
    ~FolderTreeBinding() override;

    const FolderTreeDescription &description() const { return m_description; }
    Table &table() const;
    QString filePath() const { return m_filePath; }
    FolderTree &tree() { return m_tree; }
    FolderTreeModel *model() const { return m_model; }
    QTreeView *view() const { return m_view; }

    // The records selected in the window's list, in the order they were selected.
    using SelectedRecords = std::function<QList<Bookmark>()>;
    void setSelectedRecords(SelectedRecords provider) { m_selectedRecords = std::move(provider); }
    // Shows the Move dialog and returns its result; by default it runs modally.
    using MoveDialogRunner = DialogRunner<TFolderMoveForm>;
    void setMoveDialogRunner(MoveDialogRunner runner) { m_runMoveDialog = std::move(runner); }
    void setPopupMenu(QMenu *menu);

    // Reads the folder file (missing, unreadable or empty: the single root "All") and selects
    // the root, which runs the selection rules.
    FolderReadResult load();
    // Writes the folder file; false (and the previous file kept) when it cannot be written.
    bool save(QString *error = nullptr) const;
    // What the folder file holds once written.
    QByteArray fileText() const;

    int selectedFolder() const;                 // -1 when nothing is selected
    bool isRootSelected() const { return selectedFolder() == 0; }
    // Selects the node of a number (ignored when there is none), running the selection rules.
    void selectFolder(int number);
    // The folder a posted record goes into: the selected folder unless it is the root or the
    // move guard is raised.
    std::optional<int> folderAnswer() const;
    bool moveGuardRaised() const { return m_moveGuard; }

    // Opens the Move dialog; with OK the current record, or the selected records, go into the
    // chosen folder.
    void moveRecords();
    // Puts the current record, or every selected record when two or more are, into `folder`.
    void moveRecordsTo(int folder);

public slots:
    // Appends a folder below the root; returns its number. Not selected, not opened for editing.
    int newFolder(const QString &caption = QStringLiteral("New folder"));
    // Asks, then deletes the selected folder (with its sub-folders) and its records.
    void deleteFolder();

signals:
    // After the selection rules ran for a newly selected node.
    void folderSelected(int number);
    // The folders changed: the file no longer holds what the tree shows.
    void treeChanged();

private:
    class MoveGuard;

    void currentChanged(const QModelIndex &current);
    void applySelection(const QModelIndex &index);
    void postPending();
    int recordsInFolders(int first, int count) const;
    // Makes every record follow its folder's new number; records of removed folders go.
    void renumberRecords(const FolderRenumbering &renumbering);

    DataStore &m_store;
    FolderTreeDescription m_description;
    QString m_filePath;
    FolderTree m_tree;
    FolderTreeModel *m_model;
    QPointer<QTreeView> m_view;
    QPersistentModelIndex m_selected;
    bool m_moveGuard = false;
    bool m_restructuring = false;
    SelectedRecords m_selectedRecords;
    MoveDialogRunner m_runMoveDialog;
    QPointer<QMenu> m_popupMenu;
};

} // namespace qb
