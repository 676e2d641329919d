/*
 * Keeps the window's enabling as plain functions of a FolderListState. Each event function takes a
 * state by value and returns the changed copy, and enabling() maps a state plus the window's rules
 * to one flag per FolderListCommand. The window stores the state and applies the flags, so these
 * rules hold without any widgets.
 */
#include "shell/FolderListState.h"

namespace qb {

// The names follow the order of FolderListCommand, one for each command before Count. The window's
// command set is built from this list, so a new command needs its name at the same position.
QStringList folderListCommandNames()
{
    return {QStringLiteral("NewFolder"),          QStringLiteral("DeleteFolder"),
            QStringLiteral("TreeDeleteFolder"),   QStringLiteral("NewRecord"),
            QStringLiteral("DeleteRecord"),       QStringLiteral("MoveRecords"),
            QStringLiteral("Print"),              QStringLiteral("SortAscending"),
            QStringLiteral("SortDescending"),     QStringLiteral("SortAscendingItem"),
            QStringLiteral("SortDescendingItem"), QStringLiteral("CreateBookmark"),
            QStringLiteral("GotoBookmark"),       QStringLiteral("GotoBookmarkItem"),
            QStringLiteral("RecordEditor")};
}

// Example: choosing the root of a non-empty table gives records true, movable true and editable
// false.
FolderListState folderChosen(FolderListState s, bool folder, bool records)
{
    s.folderSelected = folder;
    s.records = records;
    // Records under the root are shown, not edited.
    s.editable = records && folder;
    s.movable = records;
    s.bookmarkItemOffered = records;
    return s;
}

FolderListState started(FolderListState s, bool records)
{
    // Print follows whether the table had records at start; with none, any bookmark flags are
    // cleared as well.
    s.printable = records;
    if (!records)
        s.bookmarkSet = s.bookmarkItemOffered = false;
    return s;
}

FolderListState recordAdded(FolderListState s)
{
    s.records = true;
    s.editable = true;
    s.printable = true;
    return s;
}

FolderListState recordsDeleted(FolderListState s, bool recordsLeft, const FolderListRules &rules)
{
    // A deletion that leaves records changes nothing.
    if (recordsLeft)
        return s;
    s.records = false;
    s.bookmarkSet = s.bookmarkItemOffered = false;
    s.printable = false;
    if (rules.emptyListLocksEditor)
        s.editable = s.movable = false;
    return s;
}

FolderListState bookmarkMade(FolderListState s)
{
    s.bookmarkSet = s.bookmarkItemOffered = true;
    return s;
}

FolderListState bookmarkMissing(FolderListState s)
{
    s.bookmarkSet = s.bookmarkItemOffered = false;
    return s;
}

FolderListState sorted(FolderListState s, bool ascending)
{
    s.ascending = ascending;
    return s;
}

FolderListEnabling enabling(const FolderListState &s, const FolderListRules &rules)
{
    using C = FolderListCommand;
    // Value-initialised, so a command without a set call stays off. With treeMenuFollowsSelection
    // off, TreeDeleteFolder is always on; with it on, the window re-applies the enabling just
    // before the pop-up shows.
    FolderListEnabling on{};
    const auto set = [&on](C command, bool value) { on[size_t(command)] = value; };
    set(C::NewFolder, true);
    set(C::DeleteFolder, s.folderSelected);
    set(C::TreeDeleteFolder, !rules.treeMenuFollowsSelection || s.folderSelected);
    set(C::NewRecord, s.folderSelected);
    set(C::DeleteRecord, s.records);
    set(C::MoveRecords, s.movable);
    set(C::Print, s.printable);
    // The button of the order in use is the one that is off; the menu shows it as checked.
    set(C::SortAscending, !s.ascending);
    set(C::SortDescending, s.ascending);
    set(C::SortAscendingItem, true);
    set(C::SortDescendingItem, true);
    set(C::CreateBookmark, s.records);
    set(C::GotoBookmark, s.bookmarkSet);
    set(C::GotoBookmarkItem, s.bookmarkItemOffered);
    set(C::RecordEditor, s.editable);
    return on;
}

} // namespace qb
