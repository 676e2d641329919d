/*
 * Describes the Notes module to the shell as plain data: its main menu rows, the names and texts
 * of the parts of its folder-and-list window, and the hooks that draw its pictures, open its
 * window and keep its sizes in Settings. notesModule() is the entry the shell reads.
 * notesListDescription() is one shared table for the folder tree, grid, tool bar buttons and popup
 * menus. Commands are named by FolderListCommand values, so a menu row states which list command
 * it runs.
 */
#include "notes/NotesModule.h"

#include "notes/NotesForm.h"
#include "notes/NotesGlyphs.h"

namespace qb {

namespace {

using C = FolderListCommand;

// Rows are linked by parent name. Rows under "MMNotesItem" form the Notes menu, and the sorting
// and bookmark rows hang under their own submenu rows. The two sorting rows are a radio pair, and
// Ascending starts checked. The top item and Go to bookmark start flagged Disabled.
QList<MenuEntry> notesMenu()
{
    return {
        menuRow("MMNotesItem", "", "&Notes", "", Disabled),
        commandRow(C::NewFolder, "MMNoteNewFolderItem", "MMNotesItem", "New &folder", "", "Create new folder"),
        commandRow(C::DeleteFolder, "MMNoteDeleteFolderItem", "MMNotesItem", "&Delete folder", "",
                   "Delete selected folder"),
        commandRow(C::NewRecord, "MMCreateNote", "MMNotesItem", "Ne&w note", "", "Create new note"),
        commandRow(C::DeleteRecord, "MMDeleteNote", "MMNotesItem", "Delete no&te", "", "Delete selected note"),
        commandRow(C::MoveRecords, "MMMoveNoteItem", "MMNotesItem", "&Move...", "Ctrl+M",
                   "Move note to another folder"),
        menuRow("MMNSortItem", "MMNotesItem", "&Sorting", "Sorting mode"),
        commandRow(C::SortAscendingItem, "MMNSortAscItem", "MMNSortItem", "&Ascending", "", "Ascending sorting",
                   Radio | Checked),
        commandRow(C::SortDescendingItem, "MMNSortDescItem", "MMNSortItem", "&Descending", "", "Descending sorting",
                   Radio),
        menuRow("MMNBookmarkItem", "MMNotesItem", "&Bookmark", "Bookmark operations"),
        commandRow(C::CreateBookmark, "MMNCreateBookmarkItem", "MMNBookmarkItem", "&New", "Shift+F1",
                   "Create new bookmark"),
        commandRow(C::GotoBookmarkItem, "MMNGotoBookmarkItem", "MMNBookmarkItem", "&Go to", "Shift+F2",
                   "Go to existing bookmark", Disabled),
    };
}

} // namespace

// Built once, on the first call, as a function-local static and returned by reference, so every
// caller shares one object for the life of the program. The grid has the single SUBJECT column.
// The two sort directions use NotesSubjectIndex and NotesSubjectDescIndex, and letterIndex is left
// empty. leftWidth and treeHeight are pointers to Settings members.
const FolderListDescription &notesListDescription()
{
    static const FolderListDescription d{
        .folders = {DataStore::Notes, "notes.fld", "NotesTree", "Delete folder within all notes in it?",
                    "NotesMoveForm", "Move note", 21},
        .sourceName = "NotesSource",
        .bodyName = "NotesBody",
        .coolBarName = "NotesCoolBar",
        .toolBarName = "NotesButtonsToolBar",
        .navPanelName = "NotesNavPanel",
        .navigatorName = "NotesDBNavigator",
        .findEditName = "NotesFindEdit",
        .indexPanelName = "NotesIndexPanel",
        .indexBarName = "NotesIndexBar",
        .leftPanelName = "NotesLeftPanel",
        .leftSplitterName = "NotesLeftSplitter",
        .splitterName = "NotesSplitter",
        .treeMenuName = "NotesTreePopupMenu",
        .treeNewItem = {"CreateFolderItem", "Create new folder"},
        .treeDeleteItem = {"DeleteFolderItem", "Delete selected folder"},
        .gridName = "NotesDBGrid",
        .gridMenuName = "NotesGridPopupMenu",
        .gridAddItem = {"NotesGridAddItem", "Create new note"},
        .gridDeleteItem = {"NotesGridDeleteItem", "Delete selected note"},
        .columns = {DBGridColumn(QStringLiteral("SUBJECT"), QStringLiteral("Subject"))},
        .newFolderButton = {"NoteNewFolderButton", "New folder"},
        .deleteFolderButton = {"NoteDeleteFolderButton", "Delete folder"},
        .newRecordButton = {"NotesNewNoteButton", "New note"},
        .deleteRecordButton = {"NotesDeleteNoteButton", "Delete note"},
        .moveButton = {"NotesMoveNoteButton", "Move"},
        // No print command in this window.
        .printButton = {nullptr, nullptr},
        .sortAscendingButton = {"NotesSortAscButton", "Ascending sorting"},
        .sortDescendingButton = {"NotesSortDescButton", "Descending sorting"},
        .createBookmarkButton = {"NotesCreateBookmarkButton", "New bookmark"},
        .gotoBookmarkButton = {"NotesGotoBookmarkButton", "Go to bookmark"},
        .drawRecord = &drawNote,
        .deleteQuestion = "Delete selected note?",
        .stateLine = "Notes: %1 rec.",
        .ascendingIndex = NotesSubjectIndex,
        .descendingIndex = NotesSubjectDescIndex,
        .letterIndex = {},
        .rules = {.emptyListLocksEditor = true, .treeMenuFollowsSelection = true},
        .leftWidth = &Settings::notesPos,
        .treeHeight = &Settings::notesTreePos,
    };
    return d;
}

// Returns a new description by value on each call and builds the menu list afresh each time.
// createWindow allocates a TNotesForm with new for the given context and returns the raw pointer.
// icon and placement point at notesModuleIcon and at the Settings member for the window's
// placement.
ModuleDescription notesModule()
{
    return {
        .caption = "Notes",
        .helpContext = 27,
        .className = "TNotesForm",
        .menuName = "MMNotesItem",
        .menu = notesMenu(),
        .windowItem = itemRow("MMNotesModeItem", "", "&Notes", "Ctrl+F2", "Open Notes window"),
        .buttonName = "MNotesButton",
        .icon = &notesModuleIcon,
        .placement = &Settings::notesWindow,
        .tableRules = {},
        .createWindow = [](ModuleContext &context) -> ModuleWindow * { return new TNotesForm(context); },
    };
}

} // namespace qb
