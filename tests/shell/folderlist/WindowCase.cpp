/*
 * Builds the two WindowCase descriptions, Contacts and Notes, and the lists that parametrized
 * tests draw them from. Each description is made once, in a function-local static on its first
 * call, and returned by reference. folderListWindows copies both into a new vector on each call,
 * in the order Contacts then Notes. folderListWindowsWith filters that copy through a pointer to a
 * bool member, so a suite runs only against the windows that have one of the behaviour flags set.
 * The designated initializers must follow WindowCase's member order, or the code does not compile.
 */
#include "WindowCase.h"

#include <algorithm>

const WindowCase &contactsWindow()
{
    // Contacts treats the whole page as its one editor and has no editing bars. Its report button
    // and print item need a record whichever folder is selected. Its otherMenu is the Notes entry,
    // and the reverse holds for Notes, so each window's menu can be checked as the one enabled
    // while it is in front. All three behaviour flags are false.
    static const WindowCase w{
        .name = "Contacts",
        .window = "TContactsForm",
        .caption = "Contacts",
        .modeItem = "MMContactsModeItem",
        .menu = "MMContactsItem",
        .otherMenu = "MMNotesItem",
        .folderFile = "Data/contacts.fld",
        .table = qb::DataStore::Contacts,
        .keyField = u"NAME",
        .otherField = u"COMPANY",
        .ascIndex = "INDEX_NAME",
        .descIndex = "INDEX_NAMEDESC",
        .stateWord = "Contacts",

        .tree = "ContTree",
        .treeMenu = "ContTreePopupMenu",
        .treeNewItem = "ContTreeNewItem",
        .treeDeleteItem = "ContTreeDeleteItem",
        .grid = "ContactsDBGrid",
        .gridAddItem = "ContactsGridAddItem",
        .gridDeleteItem = "ContactsGridDeleteItem",
        .findEdit = "ContactsFindEdit",
        .indexBar = "ContactsIndexBar",

        .newFolderButton = "ContNewFolderButton",
        .deleteFolderButton = "ContDeleteFolderButton",
        .newFolderMenuItem = "MMContNewFolderItem",
        .deleteFolderMenuItem = "MMContDeleteFolderItem",
        .newButton = "ContactsNewContactButton",
        .newMenuItem = "MMCreateContactItem",
        .deleteButton = "ContactsDeleteContactButton",
        .deleteMenuItem = "MMDeleteContactItem",
        .moveButton = "ContMoveContButton",
        .moveMenuItem = "MMMoveContItem",
        .sortAscButton = "ContactsSortAscButton",
        .sortDescButton = "ContactsSortDescButton",
        .sortAscMenuItem = "MMCSortAscItem",
        .sortDescMenuItem = "MMCSortDescItem",
        .createBookmarkButton = "ContactsCreateBookmarkButton",
        .gotoBookmarkButton = "ContactsGotoBookmarkButton",
        .createBookmarkMenuItem = "MMCCreateBookmarkItem",
        .gotoBookmarkMenuItem = "MMCGotoBookmarkItem",

        .keyEditor = "ContactsNameDBEdit",
        .editors = {"ContactsPage"},
        .editingBars = {},
        .recordOnlyCommands = {"ContactsReportButton", "MMPrintContactItem"},

        .gridAddHint = "Create new contact",
        .gridDeleteHint = "Delete selected contact",
        .deleteRecordQuestion = "Delete selected contact?",
        .deleteFolderQuestion = "Delete folder within all contacts in it?",
        .moveCaption = "Move contact",

        .leftPanel = "ContLeftPanel",
        .leftPanelKey = "ContactsPos",
        .splitter = "ContactsSplitter",
        .innerPanel = "COverviewLPanel",
        .innerPanelKey = "OverviewPos",
        .innerSplitter = "ContactsOverviewSplitter",
        .placementPrefix = "CWin",

        .emptiedLocksEditing = false,
        .treeMenuSetsDelete = false,
        .searchesInSortOrder = false,
    };
    // The reference points at the static, so it stays valid for the rest of the run.
    return w;
}

const WindowCase &notesWindow()
{
    // Notes has three editors and the memo toolbar as its editing bar, and its recordOnlyCommands
    // list is empty, so loops over that list check nothing for it. All three flags are true, so
    // folderListWindowsWith returns only Notes for any of them.
    static const WindowCase w{
        .name = "Notes",
        .window = "TNotesForm",
        .caption = "Notes",
        .modeItem = "MMNotesModeItem",
        .menu = "MMNotesItem",
        .otherMenu = "MMContactsItem",
        .folderFile = "Data/notes.fld",
        .table = qb::DataStore::Notes,
        .keyField = u"SUBJECT",
        .otherField = u"NOTE",
        .ascIndex = "INDEX_SUBJECT",
        .descIndex = "INDEX_SUBJECTDESC",
        .stateWord = "Notes",

        .tree = "NotesTree",
        .treeMenu = "NotesTreePopupMenu",
        .treeNewItem = "CreateFolderItem",
        .treeDeleteItem = "DeleteFolderItem",
        .grid = "NotesDBGrid",
        .gridAddItem = "NotesGridAddItem",
        .gridDeleteItem = "NotesGridDeleteItem",
        .findEdit = "NotesFindEdit",
        .indexBar = "NotesIndexBar",

        .newFolderButton = "NoteNewFolderButton",
        .deleteFolderButton = "NoteDeleteFolderButton",
        .newFolderMenuItem = "MMNoteNewFolderItem",
        .deleteFolderMenuItem = "MMNoteDeleteFolderItem",
        .newButton = "NotesNewNoteButton",
        .newMenuItem = "MMCreateNote",
        .deleteButton = "NotesDeleteNoteButton",
        .deleteMenuItem = "MMDeleteNote",
        .moveButton = "NotesMoveNoteButton",
        .moveMenuItem = "MMMoveNoteItem",
        .sortAscButton = "NotesSortAscButton",
        .sortDescButton = "NotesSortDescButton",
        .sortAscMenuItem = "MMNSortAscItem",
        .sortDescMenuItem = "MMNSortDescItem",
        .createBookmarkButton = "NotesCreateBookmarkButton",
        .gotoBookmarkButton = "NotesGotoBookmarkButton",
        .createBookmarkMenuItem = "MMNCreateBookmarkItem",
        .gotoBookmarkMenuItem = "MMNGotoBookmarkItem",

        .keyEditor = "NotesSubjectDBEdit",
        .editors = {"NotesSubjectDBEdit", "NotesNoteDBMemo", "NotesRuler"},
        .editingBars = {"NotesMemoToolBar"},
        .recordOnlyCommands = {},

        .gridAddHint = "Create new note",
        .gridDeleteHint = "Delete selected note",
        .deleteRecordQuestion = "Delete selected note?",
        .deleteFolderQuestion = "Delete folder within all notes in it?",
        .moveCaption = "Move note",

        .leftPanel = "NotesLeftPanel",
        .leftPanelKey = "NotesPos",
        .splitter = "NotesSplitter",
        .innerPanel = "NotesTree",
        .innerPanelKey = "NotesTreePos",
        .innerSplitter = "NotesLeftSplitter",
        .placementPrefix = "NWin",

        .emptiedLocksEditing = true,
        .treeMenuSetsDelete = true,
        .searchesInSortOrder = true,
    };
    return w;
}

// Returns copies, because gtest's ValuesIn holds the parameters by value.
std::vector<WindowCase> folderListWindows() { return {contactsWindow(), notesWindow()}; }

std::vector<WindowCase> folderListWindowsWith(bool WindowCase::*flag)
{
    std::vector<WindowCase> windows = folderListWindows();
    // Removes each window whose flag is false. For example, &WindowCase::treeMenuSetsDelete leaves
    // just Notes, while a flag set on neither window gives an empty vector.
    std::erase_if(windows, [flag](const WindowCase &w) { return !(w.*flag); });
    return windows;
}
