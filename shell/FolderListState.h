#pragma once

#include <QStringList>
#include <array>

namespace qb {

// The commands of a window with a folder tree and a record list. A command may have several
// controls (a tool button, a main-menu item, a pop-up item); those that are enabled apart from
// each other are separate commands.
enum class FolderListCommand {
    NewFolder,           // button, main menu, tree pop-up
    DeleteFolder,        // button, main menu
    TreeDeleteFolder,    // tree pop-up
    NewRecord,           // button, main menu, list pop-up
    DeleteRecord,        // button, main menu, list pop-up
    MoveRecords,         // button, main menu
    Print,               // button, main menu
    SortAscending,       // button
    SortDescending,      // button
    SortAscendingItem,   // main menu, a radio item
    SortDescendingItem,  // main menu, a radio item
    CreateBookmark,      // button, main menu
    GotoBookmark,        // button
    GotoBookmarkItem,    // main menu
    RecordEditor,        // the controls that edit the current record
    Count
};

QStringList folderListCommandNames();

// What the window's enabling follows: facts as the window last saw them, not live values (the
// commands change on the window's events, never behind the user's back).
struct FolderListState {
    bool folderSelected = false;       // a folder rather than the root
    bool records = false;              // the list showed records
    bool editable = false;             // the current record may be edited
    bool movable = false;              // the list's records may be moved
    bool bookmarkSet = false;          // a bookmark is kept and was not found missing
    bool bookmarkItemOffered = false;  // the menu's Go to item: offered by every folder with records
    bool printable = true;
    bool ascending = true;

    friend bool operator==(const FolderListState &, const FolderListState &) = default;
};

// Where the windows differ.
struct FolderListRules {
    // Deleting the last record of the list also locks the editor and Move.
    bool emptyListLocksEditor = false;
    // The tree pop-up's Delete follows the selection (otherwise it is always offered).
    bool treeMenuFollowsSelection = false;
};

// The window's events.
FolderListState folderChosen(FolderListState s, bool folder, bool records);
FolderListState started(FolderListState s, bool records);
FolderListState recordAdded(FolderListState s);
FolderListState recordsDeleted(FolderListState s, bool recordsLeft, const FolderListRules &rules);
FolderListState bookmarkMade(FolderListState s);
FolderListState bookmarkMissing(FolderListState s);
FolderListState sorted(FolderListState s, bool ascending);

using FolderListEnabling = std::array<bool, size_t(FolderListCommand::Count)>;

// Every command's enabled state in a state.
FolderListEnabling enabling(const FolderListState &s, const FolderListRules &rules);

} // namespace qb
