#pragma once

#include "data/DataStore.h"
#include "data/FolderFile.h"
#include "shell/FolderListState.h"
#include "shell/FolderMoveForm.h"
#include "shell/FolderTreeBinding.h"

#include <QAction>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// What differs between the contacts and the notes folders.
struct FolderKindCase {
    const char *name;
    qb::FolderTreeDescription description;
    qb::DataStore::TableId table;
    const char *treeName;
    const char *labelField;       // the field the tests name records by
    const char *deleteQuestion;
    const char *moveCaption;
    int moveHelpContext;
};

inline void PrintTo(const FolderKindCase &c, std::ostream *os)
{
    *os << c.name;
}

inline const FolderKindCase ContactsKind{
    "Contacts",
    {qb::DataStore::Contacts, "contacts.fld", "ContTree", "Delete folder within all contacts in it?", "ContMoveForm",
     "Move contact", 23},
    qb::DataStore::Contacts, "ContTree", "NAME", "Delete folder within all contacts in it?", "Move contact", 23};
inline const FolderKindCase NotesKind{
    "Notes",
    {qb::DataStore::Notes, "notes.fld", "NotesTree", "Delete folder within all notes in it?", "NotesMoveForm",
     "Move note", 21},
    qb::DataStore::Notes, "NotesTree", "SUBJECT", "Delete folder within all notes in it?", "Move note", 21};

// A record for a scene: its label and its stored FOLDER (null: empty).
struct SceneRecord {
    SceneRecord(const char *labelText, QVariant folderValue = {})
        : label(QString::fromUtf8(labelText)), folder(std::move(folderValue))
    {
    }
    QString label;
    QVariant folder;
};

// An installation folder with a folder file and records, its tables loaded, and a window with
// the folder tree bound to the table and the two command pairs, enabled as a folder-and-list
// window enables them on each folder the tree reports selected.
class FolderScene {
public:
    FolderScene(const FolderKindCase &kind, const QByteArray &folderFile, const QList<SceneRecord> &records);
    ~FolderScene();

    // Loads again from the files, as the next start of the program would.
    void restart();

    qb::Table &table() { return store->table(kind.table); }
    qb::FolderTreeBinding &binding() { return *m_binding; }
    QString folderFile() const { return qb::folderFilePath(installDir, QString::fromLatin1(kind.description.fileName)); }

    // FOLDER of the record with a label (reads every record, keeps the view and position).
    QVariant folderOf(const QString &label);
    // Labels of the records in the table's current view, in view order.
    QStringList visibleLabels();
    int allRecordCount();
    qb::Bookmark bookmarkOf(const QString &label);
    // Appends a record (posted at once unless `post` is false).
    void addRecord(const QString &label, const QVariant &folder = {}, bool post = true);

    bool newRecordEnabled() const;      // both commands agree, or the test fails
    bool deleteFolderEnabled() const;

    const FolderKindCase kind;
    QString installDir;
    std::unique_ptr<qb::DataStore> store;
    std::unique_ptr<QWidget> window;
    QAction *newRecordAction = nullptr;
    QToolButton *newRecordButton = nullptr;
    QAction *deleteFolderAction = nullptr;
    QToolButton *deleteFolderButton = nullptr;
    QList<qb::Bookmark> selection;      // what the window's list reports as selected

private:
    void build();
    int labelField();

    qb::FolderTreeBinding *m_binding = nullptr;
    qb::FolderListState m_state;
};

// The Move dialog of a kind of folders, as its window opens it.
inline std::unique_ptr<qb::TFolderMoveForm> moveDialogOf(const FolderKindCase &kind, const QString &folderFile)
{
    return std::make_unique<qb::TFolderMoveForm>(QString::fromLatin1(kind.description.moveCaption),
                                                 kind.description.moveHelpContext, folderFile);
}

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
