/*
 * Tests of qb::enabling, which turns a FolderListState and FolderListRules into one on/off flag
 * per FolderListCommand. States are built by chaining transitions such as folderChosen, started,
 * sorted, recordAdded, recordsDeleted, bookmarkMade and bookmarkMissing, each taking the state
 * before it. Results are compared as sets of commands, and PrintTo makes a failure list them by
 * name.
 */
#include "shell/FolderListState.h"

#include <gtest/gtest.h>
#include <set>

using qb::FolderListCommand;
using qb::FolderListState;
using C = FolderListCommand;

// Failures name the commands.
namespace qb {
// gtest finds PrintTo by argument-dependent lookup, so it must sit in the namespace of
// FolderListCommand.
void PrintTo(FolderListCommand c, std::ostream *os)
{
    *os << folderListCommandNames().value(int(c)).toStdString();
}
} // namespace qb

namespace {

// The commands enabled in a state, as a set for readable failures.
std::set<C> enabledIn(const FolderListState &s, const qb::FolderListRules &rules = {})
{
    // The result is indexed by each command's int value, so index i is command C(i).
    const qb::FolderListEnabling on = qb::enabling(s, rules);
    std::set<C> result;
    for (size_t i = 0; i < on.size(); ++i)
        if (on[i])
            result.insert(C(i));
    return result;
}

// Always on: New folder and the menu's sort items.
const std::set<C> Always{C::NewFolder, C::TreeDeleteFolder, C::SortAscendingItem, C::SortDescendingItem};

// Takes the base by value and returns a copy with the extra commands, leaving Always unchanged.
std::set<C> plus(std::set<C> base, std::initializer_list<C> more)
{
    base.insert(more);
    return base;
}

} // namespace

TEST(FolderListEnabling, EachStateGivesItsCommands)
{
    struct Case {
        const char *what;
        FolderListState state;
        std::set<C> expected;
    };
    FolderListState emptyRoot;
    emptyRoot.printable = false;
    // Every case is checked with default rules. A descending sort swaps which sort command is
    // offered, SortAscending instead of SortDescending.
    const Case cases[] = {
        {"empty list under the root", qb::started(qb::folderChosen({}, false, false), false),
         plus(Always, {C::SortDescending})},
        {"records under the root: shown, not edited",
         qb::started(qb::folderChosen({}, false, true), true),
         plus(Always, {C::SortDescending, C::DeleteRecord, C::MoveRecords, C::CreateBookmark, C::GotoBookmarkItem,
                       C::Print})},
        {"a folder with records",
         qb::folderChosen({}, true, true),
         plus(Always, {C::SortDescending, C::DeleteFolder, C::NewRecord, C::DeleteRecord, C::MoveRecords,
                       C::CreateBookmark, C::GotoBookmarkItem, C::Print, C::RecordEditor})},
        {"an empty folder", qb::folderChosen({}, true, false),
         plus(Always, {C::SortDescending, C::DeleteFolder, C::NewRecord, C::Print})},
        {"sorted descending", qb::sorted(qb::started(qb::folderChosen({}, false, false), false), false),
         plus(Always, {C::SortAscending})},
        {"a bookmark made", qb::bookmarkMade(qb::folderChosen({}, true, true)),
         plus(Always, {C::SortDescending, C::DeleteFolder, C::NewRecord, C::DeleteRecord, C::MoveRecords,
                       C::CreateBookmark, C::GotoBookmark, C::GotoBookmarkItem, C::Print, C::RecordEditor})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(enabledIn(c.state), c.expected);
    }
}

TEST(FolderListEnabling, ANewRecordEnablesEditingButNotMoveOrTheMenusGoTo)
{
    // An empty folder: nothing to move, no bookmark.
    const FolderListState before = qb::started(qb::folderChosen({}, true, false), false);
    // Adding a record to an empty folder enables the editing commands but neither MoveRecords nor
    // either go-to command.
    const FolderListState after = qb::recordAdded(before);
    const std::set<C> on = enabledIn(after);
    for (C c : {C::DeleteRecord, C::CreateBookmark, C::RecordEditor, C::Print})
        EXPECT_TRUE(on.count(c)) << qb::folderListCommandNames().value(int(c)).toStdString();
    for (C c : {C::MoveRecords, C::GotoBookmark, C::GotoBookmarkItem})
        EXPECT_FALSE(on.count(c)) << qb::folderListCommandNames().value(int(c)).toStdString();
}

TEST(FolderListEnabling, DeletingTheLastRecordLocksTheEditorOnlyWhereTheWindowSaysSo)
{
    // A folder with records and a bookmark, so every record command and GotoBookmark start
    // enabled.
    const FolderListState full = qb::bookmarkMade(qb::folderChosen({}, true, true));
    for (const bool locks : {false, true}) {
        SCOPED_TRACE(locks);
        const qb::FolderListRules rules{.emptyListLocksEditor = locks};
        // The false argument means no records remain; RecordEditor and MoveRecords stay on only
        // when the rules do not lock the editor.
        const FolderListState emptied = qb::recordsDeleted(full, false, rules);
        const std::set<C> on = enabledIn(emptied, rules);
        for (C c : {C::DeleteRecord, C::CreateBookmark, C::GotoBookmark, C::GotoBookmarkItem, C::Print})
            EXPECT_FALSE(on.count(c));
        EXPECT_EQ(on.count(C::RecordEditor) == 1, !locks);
        EXPECT_EQ(on.count(C::MoveRecords) == 1, !locks);
        // Records left: nothing changes.
        EXPECT_EQ(qb::recordsDeleted(full, true, rules), full);
    }
}

TEST(FolderListEnabling, AMissingBookmarkTurnsBothGoTosOffAndAFolderWithRecordsOffersTheMenusAgain)
{
    const FolderListState missing = qb::bookmarkMissing(qb::bookmarkMade(qb::folderChosen({}, true, true)));
    EXPECT_FALSE(enabledIn(missing).count(C::GotoBookmark));
    EXPECT_FALSE(enabledIn(missing).count(C::GotoBookmarkItem));
    // Choosing a folder with records again brings back the menu's GotoBookmarkItem, but
    // GotoBookmark stays off until a bookmark is made.
    const FolderListState again = qb::folderChosen(missing, true, true);
    EXPECT_TRUE(enabledIn(again).count(C::GotoBookmarkItem));
    EXPECT_FALSE(enabledIn(again).count(C::GotoBookmark));
}

TEST(FolderListEnabling, TheTreesDeleteFollowsTheSelectionOnlyWhereTheWindowSaysSo)
{
    const FolderListState root = qb::folderChosen({}, false, true);
    // With treeMenuFollowsSelection off, TreeDeleteFolder is on even at the root; with it on,
    // TreeDeleteFolder is on only once a folder is chosen.
    EXPECT_TRUE(enabledIn(root, {.treeMenuFollowsSelection = false}).count(C::TreeDeleteFolder));
    EXPECT_FALSE(enabledIn(root, {.treeMenuFollowsSelection = true}).count(C::TreeDeleteFolder));
    EXPECT_TRUE(enabledIn(qb::folderChosen(root, true, true), {.treeMenuFollowsSelection = true}).count(C::TreeDeleteFolder));
}

TEST(FolderListEnabling, EveryCommandHasAName)
{
    // One name per command below Count, with no duplicates; removeDuplicates returns how many it
    // removed, so 0 means every name is unique.
    EXPECT_EQ(qb::folderListCommandNames().size(), int(C::Count));
    EXPECT_EQ(qb::folderListCommandNames().removeDuplicates(), 0);
}
