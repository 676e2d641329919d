#pragma once

#include "platform/db/Table.h"
#include "shell/ModuleWindow.h"

#include <QPersistentModelIndex>

class QLineEdit;
class QMenu;
class QSplitter;
class QWidget;

namespace qb {

class DBEdit;
class DBGrid;
class DataSource;
class FolderTreeBinding;
class RichNotePanel;
class TVertIndexBar;

inline const QString NotesSubjectIndex = QStringLiteral("INDEX_SUBJECT");
inline const QString NotesSubjectDescIndex = QStringLiteral("INDEX_SUBJECTDESC");

// The notes window: the notes of NotesTable in a folder tree and a one-column list, with
// finding, sorting, bookmarks, new, delete and move; on the right the subject of the current
// note and its rich-text body.
class TNotesForm : public ModuleWindow {
    Q_OBJECT

public:
    explicit TNotesForm(TMainForm &mainForm);
    ~TNotesForm() override;

    QString stateLine() const override;
    FolderTreeBinding *folderTree() const override { return m_folders; }
    void storePanelSizes(Settings &settings) const override;
    void clipboardChanged() override;

    Table &table() const;
    DataSource *notesSource() const { return m_source; }
    FolderTreeBinding &folders() const { return *m_folders; }
    DBGrid *grid() const { return m_grid; }
    DBEdit *subjectEdit() const { return m_subjectEdit; }
    RichNotePanel &notesPanel() const { return *m_notesPanel; }

    QString sortIndex() const { return m_sortIndex; }
    int leftPanelWidth() const { return m_leftWidth; }
    int treeHeight() const { return m_treeHeight; }
    // Whether the band holding the note tool bar is shown.
    bool isMemoToolBarShown() const;

public slots:
    void NoteNewFolderButtonClick();
    void NoteDeleteFolderButtonClick();
    void NotesNewNoteButtonClick();
    void NotesDeleteNoteButtonClick();
    void NotesMoveNoteButtonClick();
    void NotesSortAscButtonClick();
    void NotesSortDescButtonClick();
    void NotesCreateBookmarkButtonClick();
    void NotesGotoBookmarkButtonClick();
    void NotesFindEditChange(const QString &text);
    void NotesIndexBarIndexChange(QChar letter);
    void NotesTreePopupMenuPopup();
    void NotesSplitterMoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildCoolBar();
    QWidget *buildIndexPanel();
    QWidget *buildLeftPanel();
    QWidget *buildNotePanel();
    void connectCommands();
    void connectMainMenu();

    // Enabling after the tree's selection rules ran for a newly selected folder.
    void NotesTreeChange(int folder);
    // Enables or disables the window's controls and the main menu's items of these names.
    // The subject field, the note editor, its ruler and its tool bar, usable together or not.
    void enableNoteEditing(bool on);
    void showMemoToolBar(bool on);
    // The list's only column fills the list but for a scroll bar.
    void fitListColumn();
    void placeSubjectEdit();
    void sortBy(const QString &index);
    void findNearest(const QString &key);

    DataSource *m_source = nullptr;
    FolderTreeBinding *m_folders = nullptr;
    DBGrid *m_grid = nullptr;
    DBEdit *m_subjectEdit = nullptr;
    QWidget *m_subjectBar = nullptr;
    QWidget *m_memoBand = nullptr;
    QWidget *m_editorArea = nullptr;
    RichNotePanel *m_notesPanel = nullptr;
    QMenu *m_treeMenu = nullptr;
    QSplitter *m_mainSplitter = nullptr;
    QSplitter *m_leftSplitter = nullptr;
    QWidget *m_indexPanel = nullptr;
    TVertIndexBar *m_indexBar = nullptr;
    QLineEdit *m_findEdit = nullptr;

    QString m_sortIndex = NotesSubjectIndex;
    int m_leftWidth = 219;
    int m_treeHeight = 100;
    Bookmark m_bookmark;
    QPersistentModelIndex m_bookmarkFolder;
};

} // namespace qb
