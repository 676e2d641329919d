/*
 * Checks which controls of each folder-list window are enabled, shown or checked right after
 * start-up and after a folder is selected, once for every window that folderListWindows returns.
 * FolderListStart covers a fresh start with an empty table, and a restart after one record was
 * stored. FolderListSelection pairs each window with a SelectionCase and selects a folder after
 * three records have been added. Every test writes the three folders first, then starts the
 * window, and only then adds records.
 */
#include "FolderListFixture.h"

// Start-up and the enabling that follows the folder selection and the records.

namespace {

class FolderListStart : public FolderListTest {
protected:
    // The commands that need a record to work on, whichever folder is selected.
    std::vector<const char *> recordCommands() const
    {
        // These eight controls are listed for every window. The per-window recordOnlyCommands list
        // and the Go-to-bookmark button are checked apart from them.
        return {w.deleteButton,           w.deleteMenuItem,       w.gridDeleteItem,
                w.createBookmarkButton,   w.createBookmarkMenuItem, w.gotoBookmarkMenuItem,
                w.moveButton,             w.moveMenuItem};
    }

    // Editors are checked for being enabled and bars for being visible, following the header's
    // split. Contacts has no editing bars, so for it only its page is checked.
    void expectEditing(bool on)
    {
        for (const char *name : w.editors)
            EXPECT_EQ(isOn(name), on) << name;
        for (const char *name : w.editingBars)
            EXPECT_EQ(isShown(name), on) << name;
    }
};

} // namespace

// Nothing is stored, so every record command must be off even though the window has started with
// the root selected.
TEST_P(FolderListStart, AnEmptyTableStartsWithTheRecordCommandsAndTheEditorsOff)
{
    writeThreeFolders();
    startWindow();
    for (const char *name : recordCommands())
        EXPECT_FALSE(isOn(name)) << name;
    for (const char *name : w.recordOnlyCommands)
        EXPECT_FALSE(isOn(name)) << name;
    EXPECT_FALSE(isOn(w.gotoBookmarkButton));
    expectEditing(false);
    // The root is selected: no new record, no folder to delete.
    EXPECT_EQ(selectedFolder(), 0);
    for (const char *name : {w.newButton, w.newMenuItem, w.gridAddItem, w.deleteFolderButton, w.deleteFolderMenuItem})
        EXPECT_FALSE(isOn(name)) << name;
    EXPECT_TRUE(isOn(w.newFolderButton));
    // Ascending order is the active one. Its button is therefore off, the descending button is on,
    // only the ascending menu item is checked, and the table uses ascIndex.
    EXPECT_FALSE(isOn(w.sortAscButton));
    EXPECT_TRUE(isOn(w.sortDescButton));
    EXPECT_TRUE(item(w.sortAscMenuItem)->isChecked());
    EXPECT_FALSE(item(w.sortDescMenuItem)->isChecked());
    EXPECT_EQ(table().indexName(), QString::fromLatin1(w.ascIndex));
    // countLine(0) is the status line expected for zero records.
    EXPECT_EQ(stateLine(), countLine(0));
    EXPECT_EQ(window()->windowTitle(), QString::fromLatin1(w.caption));
    // Bringing it forward made its menu the enabled one.
    EXPECT_TRUE(menu(w.menu)->menuAction()->isEnabled());
    EXPECT_FALSE(menu(w.otherMenu)->menuAction()->isEnabled());
}

// addRecords puts "Kept" in folder 1, and restart reloads the window. The root shows every record,
// so the count is 1 and the record commands are on, but the editors and the grid's New item stay
// off.
TEST_P(FolderListStart, RecordsStoredBeforeTheStartEnableTheRecordCommandsButNotTheEditors)
{
    writeThreeFolders();
    startWindow();
    addRecords({{"Kept", 1}});
    restart();
    for (const char *name : recordCommands())
        EXPECT_TRUE(isOn(name)) << name;
    for (const char *name : w.recordOnlyCommands)
        EXPECT_TRUE(isOn(name)) << name;
    // Under the root a record is shown but cannot be edited.
    EXPECT_EQ(selectedFolder(), 0);
    expectEditing(false);
    EXPECT_FALSE(isOn(w.gridAddItem));
    EXPECT_EQ(stateLine(), countLine(1));
}

// The single-parameter WindowName overload names each test after its window alone.
INSTANTIATE_TEST_SUITE_P(Window, FolderListStart, ::testing::ValuesIn(folderListWindows()), WindowName());

namespace {

// folder is the folder number to select. The bools are the expected states after selecting it, and
// count is how many records the view should then hold.
struct SelectionCase {
    const char *what;
    int folder;
    bool editing;           // the editors and the bars shown with them
    bool add;               // the list's New item
    bool recordCommands;
    int count;
};

// Makes gtest print the case's name rather than its bytes.
inline void PrintTo(const SelectionCase &c, std::ostream *os) { *os << c.what; }

// With Shopping and Recipes in folder 1 and Report in folder 2, folder 1 shows 2 records, folder 2
// shows 1, folder 3 shows 0 and the root shows all 3. Editing is on only for a real folder that
// has records, the grid's New item is on for any real folder, and the record commands follow
// whether any record is shown.
const SelectionCase selections[] = {
    {"FolderWithRecords", 1, true, true, true, 2},
    {"OtherFolder", 2, true, true, true, 1},
    {"EmptyFolder", 3, false, true, false, 0},
    {"RootShowsAllEditsNone", 0, false, false, true, 3},
};

class FolderListSelection : public FolderListCaseTest<SelectionCase> {};

} // namespace

TEST_P(FolderListSelection, TheCommandsFollowTheFolderAndItsRecords)
{
    const SelectionCase &c = testCase();
    writeThreeFolders();
    startWindow();
    addRecords({{"Shopping", 1}, {"Recipes", 1}, {"Report", 2}});
    // Start from the opposite state, so every control has to change.
    selectFolder(c.editing ? 3 : 1);
    // Confirms that the opposite state really took hold, using only the first editor. For
    // EmptyFolder, for example, editing is expected off, so folder 1 is selected first, where
    // editing is on.
    ASSERT_EQ(isOn(w.editors.front()), !c.editing);
    selectFolder(c.folder);

    for (const char *name : w.editors)
        EXPECT_EQ(isOn(name), c.editing) << name;
    for (const char *name : w.editingBars)
        EXPECT_EQ(isShown(name), c.editing) << name;
    EXPECT_EQ(isOn(w.gridAddItem), c.add);
    for (const char *name : {w.deleteButton, w.deleteMenuItem, w.gridDeleteItem, w.createBookmarkButton,
                             w.createBookmarkMenuItem, w.gotoBookmarkMenuItem, w.moveButton, w.moveMenuItem})
        EXPECT_EQ(isOn(name), c.recordCommands) << name;
    // New and Delete folder depend only on a non-root folder being selected, not on its records,
    // so they are on for EmptyFolder (3).
    const bool folder = c.folder != 0;
    for (const char *name : {w.newButton, w.newMenuItem, w.deleteFolderButton, w.deleteFolderMenuItem})
        EXPECT_EQ(isOn(name), folder) << name;
    EXPECT_EQ(selectedFolder(), c.folder);
    EXPECT_EQ(keysInView().size(), c.count);
    EXPECT_EQ(stateLine(), countLine(c.count));
}

// Two windows times four cases gives eight tests, each named like Contacts_EmptyFolder by
// WindowName's tuple overload.
INSTANTIATE_TEST_SUITE_P(Window, FolderListSelection,
                         ::testing::Combine(::testing::ValuesIn(folderListWindows()), ::testing::ValuesIn(selections)),
                         WindowName());
