/*
 * Checks the start-up state of the Notes window and how its controls follow the selected folder
 * and the stored notes. It covers the initial enabling of record and folder commands, the sort
 * defaults, the tree's context menu, and splitter sizes, list column width, subject field width
 * and window geometry read from the settings and written back at shutdown.
 */
#include "NotesFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>

namespace {

// Commands that need a current note; all of them are enabled or disabled together.
const char *const recordCommands[] = {"NotesDeleteNoteButton", "NotesGridDeleteItem", "MMDeleteNote",
                                      "MMNCreateBookmarkItem", "MMNGotoBookmarkItem", "NotesCreateBookmarkButton",
                                      "NotesMoveNoteButton", "MMMoveNoteItem"};

} // namespace

TEST_F(NotesFixture, AnEmptyTableStartsWithTheRecordCommandsAndTheNoteDisabled)
{
    writeThreeFolders();
    qb::TNotesForm &f = startNotes();
    for (const char *name : recordCommands)
        EXPECT_FALSE(isOn(name)) << name;
    EXPECT_FALSE(isOn("NotesGotoBookmarkButton"));
    EXPECT_FALSE(isOn("NotesSubjectDBEdit"));
    EXPECT_FALSE(f.isMemoToolBarShown());
    // The root is selected: no new note, no folder to delete.
    EXPECT_EQ(f.folders().selectedFolder(), 0);
    for (const char *name : {"NotesNewNoteButton", "MMCreateNote", "NoteDeleteFolderButton", "MMNoteDeleteFolderItem",
                             "NotesGridAddItem", "NotesSortAscButton"})
        EXPECT_FALSE(isOn(name)) << name;
    // Ascending is the starting order, so only the descending button is enabled.
    EXPECT_TRUE(isOn("NotesSortDescButton"));
    EXPECT_TRUE(item("MMNSortAscItem")->isChecked());
    EXPECT_EQ(table().indexName(), QStringLiteral("INDEX_SUBJECT"));
    EXPECT_EQ(stateLine(), QStringLiteral("Notes: 0 rec."));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Notes"));
    // Bringing it forward made the Notes menu the enabled one.
    EXPECT_TRUE(menu("MMNotesItem")->menuAction()->isEnabled());
    EXPECT_FALSE(menu("MMContactsItem")->menuAction()->isEnabled());
}

TEST_F(NotesFixture, NotesStoredBeforeTheStartEnableTheRecordCommandsButNotTheNote)
{
    writeThreeFolders();
    startNotes();
    addNotes({{"Kept", 1}});
    main->close();
    main.reset();

    qb::TNotesForm &f = startNotes();
    // After a restart with a stored note, the root shows it, so the record commands are on.
    for (const char *name : recordCommands)
        EXPECT_TRUE(isOn(name)) << name;
    // Under the root a note is shown but cannot be edited.
    EXPECT_FALSE(isOn("NotesSubjectDBEdit"));
    EXPECT_FALSE(f.isMemoToolBarShown());
    EXPECT_EQ(stateLine(), QStringLiteral("Notes: 1 rec."));
}

namespace {

struct SelectionCase {
    const char *what;
    int folder;
    // True when the folder allows editing; an empty folder and the root do not.
    bool editing;           // subject field, editor, ruler and note tool bar
    bool add;               // NotesGridAddItem
    bool recordCommands;
    const char *stateLine;
};

class TreeSelectionEnabling : public NotesFixture, public ::testing::WithParamInterface<SelectionCase> {};

} // namespace

TEST_P(TreeSelectionEnabling, FollowsTheFolderAndItsNotes)
{
    const SelectionCase &c = GetParam();
    writeThreeFolders();
    qb::TNotesForm &f = startNotes();
    addNotes({{"Shopping", 1}, {"Recipes", 1}, {"Report", 2}});
    // Start from the opposite state, so every control has to change.
    selectFolder(c.editing ? 3 : 1);
    ASSERT_NE(f.isMemoToolBarShown(), c.editing);
    selectFolder(c.folder);

    EXPECT_EQ(isOn("NotesSubjectDBEdit"), c.editing);
    EXPECT_EQ(f.isMemoToolBarShown(), c.editing);
    EXPECT_EQ(isOn("NotesGridAddItem"), c.add);
    for (const char *name : recordCommands)
        EXPECT_EQ(isOn(name), c.recordCommands) << name;
    // Only a real folder, not the root, allows a new note or deleting the folder.
    const bool folder = c.folder != 0;
    for (const char *name : {"NotesNewNoteButton", "MMCreateNote", "NoteDeleteFolderButton", "MMNoteDeleteFolderItem"})
        EXPECT_EQ(isOn(name), folder) << name;
    EXPECT_EQ(stateLine(), QString::fromLatin1(c.stateLine));
}

INSTANTIATE_TEST_SUITE_P(
    Notes, TreeSelectionEnabling,
    ::testing::Values(SelectionCase{"folder with notes", 1, true, true, true, "Notes: 2 rec."},
                      SelectionCase{"other folder", 2, true, true, true, "Notes: 1 rec."},
                      SelectionCase{"empty folder", 3, false, true, false, "Notes: 0 rec."},
                      SelectionCase{"root shows all, edits none", 0, false, false, true, "Notes: 3 rec."}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.what);
        // Non-letters are removed because test names may not contain spaces: "folder with notes"
        // becomes "folderwithnotes".
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]")), QString());
        return name.toStdString();
    });

TEST_F(NotesFixture, TheTreeMenuOffersDeleteOnlyForAFolder)
{
    writeThreeFolders();
    startNotes();
    auto *treeMenu = widget<QMenu>("NotesTreePopupMenu");
    for (const auto &[folder, deletable] : {std::pair{2, true}, std::pair{0, false}, std::pair{3, true}}) {
        SCOPED_TRACE(folder);
        selectFolder(folder);
        // Opposite states first, so opening the menu has to set them.
        item("DeleteFolderItem")->setEnabled(!deletable);
        item("MMNoteDeleteFolderItem")->setEnabled(!deletable);
        emit treeMenu->aboutToShow();
        EXPECT_EQ(isOn("DeleteFolderItem"), deletable);
        EXPECT_EQ(isOn("MMNoteDeleteFolderItem"), deletable);
    }
    EXPECT_EQ(item("CreateFolderItem")->text(), QStringLiteral("&New"));
    EXPECT_EQ(item("CreateFolderItem")->statusTip(), QStringLiteral("Create new folder"));
    EXPECT_EQ(item("DeleteFolderItem")->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(item("DeleteFolderItem")->statusTip(), QStringLiteral("Delete selected folder"));
}

TEST_F(NotesFixture, PanelSizesComeFromTheSettingsAndGoBackAtShutdown)
{
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("NotesPos"), 240));
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("NotesTreePos"), 130));
    startNotes();
    QApplication::processEvents();
    EXPECT_EQ(widget("NotesLeftPanel")->width(), 240);
    // NotesPos sets the left panel's width and NotesTreePos the tree's height.
    EXPECT_EQ(widget("NotesTree")->height(), 130);

    // The user drags both splitters.
    auto *splitter = widget<QSplitter>("NotesSplitter");
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({sizes[0] - 30, sizes[1] + 30});
    // QSplitter::setSizes does not emit splitterMoved, so the signal is emitted by hand as a drag
    // would.
    emit splitter->splitterMoved(sizes[0] - 30, 1);
    auto *left = widget<QSplitter>("NotesLeftSplitter");
    const QList<int> heights = left->sizes();
    left->setSizes({heights[0] + 20, heights[1] - 20});
    emit left->splitterMoved(heights[0] + 20, 1);

    main->close();
    EXPECT_EQ(settingsKey().readInt(QStringLiteral("NotesPos")).value, 210);
    // The drags give 240 - 30 = 210 and 130 + 20 = 150, which closing the window writes back.
    EXPECT_EQ(settingsKey().readInt(QStringLiteral("NotesTreePos")).value, 150);
}

TEST_F(NotesFixture, TheListColumnFillsTheListButForAScrollBar)
{
    writeThreeFolders();
    qb::TNotesForm &f = startNotes();
    addNotes({{"One", 1}, {"Two", 1}});
    QApplication::processEvents();
    qb::DBGrid *grid = f.grid();
    // A lambda, so the width is recomputed from the grid's current size after each resize.
    const auto expected = [&] { return grid->width() - main->scrollBarWidth() - 4; };
    EXPECT_EQ(grid->columnWidth(0), expected());
    EXPECT_EQ(grid->model()->columnCount(), 1);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Subject"));

    auto *splitter = widget<QSplitter>("NotesSplitter");
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({sizes[0] + 60, sizes[1] - 60});
    emit splitter->splitterMoved(sizes[0] + 60, 1);
    // A zero width would mean the column had not been laid out, which would make the next check
    // meaningless.
    ASSERT_NE(grid->columnWidth(0), 0);
    EXPECT_EQ(grid->columnWidth(0), expected());

    // A new filter resets the list; the column keeps the rule.
    selectFolder(2);
    // Changing the folder rebuilds the list, and the column width must be set again.
    EXPECT_EQ(grid->columnWidth(0), expected());
}

TEST_F(NotesFixture, TheSubjectFieldIsFiftyPixelsNarrowerThanItsPanel)
{
    startNotes();
    QWidget *bar = widget("NotesSubjectToolBar");
    for (const int width : {300, 420, 180}) {
        bar->resize(width, bar->height());
        // Widths 300, 420 and 180 give fields of 250, 370 and 130.
        EXPECT_EQ(widget("NotesSubjectDBEdit")->width(), width - 50) << width;
    }
}

TEST_F(NotesFixture, TheWindowIsPlacedFromItsSettings)
{
    for (const auto &[name, value] : {std::pair{"NWinState", 0}, std::pair{"NWinL", 30}, std::pair{"NWinT", 40},
                                      std::pair{"NWinW", 640}, std::pair{"NWinH", 420}})
        ASSERT_TRUE(settingsKey().writeInt(QString::fromLatin1(name), value));
    qb::TNotesForm &f = startNotes();
    // State 0 with left 30, top 40, width 640 and height 420 places the window exactly there.
    EXPECT_EQ(f.geometry(), QRect(30, 40, 640, 420));
    f.setGeometry(50, 60, 600, 400);
    main->close();
    EXPECT_EQ(settingsKey().readInt(QStringLiteral("NWinL")).value, 50);
    // Closing writes the current geometry back: left 50 and width 600.
    EXPECT_EQ(settingsKey().readInt(QStringLiteral("NWinW")).value, 600);
}
