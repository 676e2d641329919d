#pragma once

#include "platform/db/Table.h"
#include "shell/CommandSet.h"
#include "shell/FolderListDescription.h"
#include "shell/FolderListState.h"
#include "shell/ModuleWindow.h"

#include <QPersistentModelIndex>
#include <memory>

class QHBoxLayout;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class QWidget;

namespace qb {

class DBGrid;
class DataSource;
class FolderTreeBinding;
class TVertIndexBar;
class TableView;

// A module window with a folder tree and a record list: the cool bar with the tool bar,
// navigator and find field, the letter index, the folder tree, the list, and on the right the
// module's own editor. It runs the folder, record, sort, find and bookmark commands and
// derives every command's enabled state from its FolderListState.
//
// A module derives from it, builds its editor in its constructor and then calls start().
class FolderListWindow : public ModuleWindow {
    Q_OBJECT

public:
    using Command = FolderListCommand;

    FolderListWindow(ModuleContext &context, const FolderListDescription &description);
    ~FolderListWindow() override;

    const FolderListDescription &listDescription() const { return m_list; }
    QString stateLine() const override;
    FolderTreeBinding *folderTree() const override { return m_folders; }
    void storePanelSizes(Settings &settings) const override;
    QList<const CommandSet *> commandSets() const override { return {&m_commands}; }

    Table &table() const;
    DataSource *source() const { return m_source; }
    FolderTreeBinding &folders() const { return *m_folders; }
    DBGrid *grid() const { return m_grid; }
    QSplitter *mainSplitter() const { return m_mainSplitter; }
    QString sortIndex() const { return m_sortIndex; }
    int leftPanelWidth() const { return m_leftWidth; }
    int treeHeight() const { return m_treeHeight; }
    const FolderListState &state() const { return m_state; }
    const Commands<Command> &commands() const { return m_commands; }

    // The commands.
    void newFolder();
    void deleteFolder();
    void newRecord();
    void deleteRecords();
    void moveRecords();
    void sortBy(bool ascending);
    void createBookmark();
    void gotoBookmark();
    void findText(const QString &text);
    void findLetter(QChar letter);

protected:
    // Lays the window out with `editor` on the right, connects the commands, loads the folders,
    // places the window and gives the panels their stored sizes.
    void start(QWidget *editor);

    // The module's part of the commands.
    virtual void print() {}
    // The index the find field searches in (the sort index unless the module offers a choice).
    virtual QString findIndex() const { return m_sortIndex; }
    // A record is about to be added: the editor takes the focus.
    virtual void focusNewRecord() {}
    // The editor became usable or not (its controls are enabled by the RecordEditor command).
    virtual void editingChanged(bool editable) { Q_UNUSED(editable); }

    Commands<Command> &commands() { return m_commands; }
    // The navigator band, for controls of the module's own after the find field.
    QHBoxLayout *navigatorLayout() const { return m_navLayout; }
    QLineEdit *findEdit() const { return m_findEdit; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCoolBar();
    QWidget *buildIndexPanel();
    QWidget *buildLeftPanel();
    QToolButton *addButton(QToolBar *bar, const NamedControl &control, const QIcon &icon, Command command);
    void connectCommands();
    // Sort order, folders, placement, the first enabling and the panel sizes.
    void startRunning();
    void folderChanged(int folder);
    void setState(const FolderListState &state);
    void applyEnabling();
    // Goes to the record nearest to `key` in `index`; the list keeps its own order.
    void findIn(const QString &index, const QString &key);

    const FolderListDescription &m_list;
    Commands<Command> m_commands;
    FolderListState m_state;
    DataSource *m_source = nullptr;
    FolderTreeBinding *m_folders = nullptr;
    DBGrid *m_grid = nullptr;
    QWidget *m_coolBar = nullptr;
    QWidget *m_indexPanel = nullptr;
    QWidget *m_leftPanel = nullptr;
    TVertIndexBar *m_indexBar = nullptr;
    QHBoxLayout *m_navLayout = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QMenu *m_treeMenu = nullptr;
    QSplitter *m_mainSplitter = nullptr;
    QSplitter *m_leftSplitter = nullptr;
    QToolButton *m_newRecordButton = nullptr;
    QToolButton *m_deleteRecordButton = nullptr;

    QString m_sortIndex;
    int m_leftWidth = 219;
    int m_treeHeight = 100;
    // Searches in the find order without switching the list's own index.
    std::unique_ptr<TableView> m_finder;
    Bookmark m_bookmark;
    QPersistentModelIndex m_bookmarkFolder;
};

} // namespace qb
