/*
 * Describes the Contacts module to the shared shell. contactsModule() gives its caption, help
 * context, menu, Window-menu entry, tool-bar button name, icon, stored window placement and a
 * factory for its window. contactsListDescription() gives the widget and action names, commands,
 * grid columns, sort indexes and settings used by the folder-and-list window. The menu rows form a
 * tree by name: each row names its parent, so the Sorting and Bookmark submenus hang under the
 * Contacts item and their commands hang under them. The list description is built once and shared,
 * while the module description is built anew on each call.
 */
#include "contacts/ContactsModule.h"

#include "contacts/ContactsFields.h"
#include "contacts/ContactsForm.h"
#include "contacts/ContactsGlyphs.h"

namespace qb {

namespace {

using C = FolderListCommand;

// Each row's second name is its parent's name, with "" for a top-level entry, and each commandRow
// ties the entry to a FolderListCommand. Ascending starts as the checked one of the two radio
// entries, and Go to starts disabled.
QList<MenuEntry> contactsMenu()
{
    return {
        menuRow("MMContactsItem", "", "&Contacts", "", Disabled),
        commandRow(C::NewFolder, "MMContNewFolderItem", "MMContactsItem", "New &folder", "", "Create new folder"),
        commandRow(C::DeleteFolder, "MMContDeleteFolderItem", "MMContactsItem", "&Delete folder", "",
                   "Delete selected folder"),
        commandRow(C::NewRecord, "MMCreateContactItem", "MMContactsItem", "Ne&w contact", "", "Create new contact"),
        commandRow(C::DeleteRecord, "MMDeleteContactItem", "MMContactsItem", "Delete con&tact", "",
                   "Delete selected contact"),
        commandRow(C::MoveRecords, "MMMoveContItem", "MMContactsItem", "&Move...", "Ctrl+M",
                   "Move contact to another folder"),
        commandRow(C::Print, "MMPrintContactItem", "MMContactsItem", "&Print", "", "Print contact report"),
        menuRow("MMCSortItem", "MMContactsItem", "&Sorting", "Sorting mode"),
        commandRow(C::SortAscendingItem, "MMCSortAscItem", "MMCSortItem", "&Ascending", "", "Ascending sorting",
                   Radio | Checked),
        commandRow(C::SortDescendingItem, "MMCSortDescItem", "MMCSortItem", "&Descending", "", "Descending sorting",
                   Radio),
        menuRow("MMCBookmarkItem", "MMContactsItem", "&Bookmark", "Bookmark operations"),
        commandRow(C::CreateBookmark, "MMCCreateBookmarkItem", "MMCBookmarkItem", "&New", "Shift+F1",
                   "Create new bookmark"),
        commandRow(C::GotoBookmarkItem, "MMCGotoBookmarkItem", "MMCBookmarkItem", "&Go to", "Shift+F2",
                   "Go to existing bookmark", Disabled),
    };
}

} // namespace

const FolderListDescription &contactsListDescription()
{
    // A function-local static: it is built on the first call, and every later call returns a
    // reference to the same object, so callers may keep the reference. .folders ties the Contacts
    // table to the folder file name "contacts.fld". The left panel's width is kept in
    // Settings::contactsPos, and treeHeight is null, so no tree height is stored for this window.
    // Both window rules are off for Contacts.
    static const FolderListDescription d{
        .folders = {DataStore::Contacts, "contacts.fld", "ContTree", "Delete folder within all contacts in it?",
                    "ContMoveForm", "Move contact", 23},
        .sourceName = "ContactsSource",
        .bodyName = "ContactsBody",
        .coolBarName = "ContactsCoolBar",
        .toolBarName = "ContactsButtonsToolBar",
        .navPanelName = "ContactsNavToolPanel",
        .navigatorName = "ContactsDBNavigator",
        .findEditName = "ContactsFindEdit",
        .indexPanelName = "ContactsIndexPanel",
        .indexBarName = "ContactsIndexBar",
        .leftPanelName = "ContLeftPanel",
        .leftSplitterName = "ContLeftSplitter",
        .splitterName = "ContactsSplitter",
        .treeMenuName = "ContTreePopupMenu",
        .treeNewItem = {"ContTreeNewItem", "Create new folder"},
        .treeDeleteItem = {"ContTreeDeleteItem", "Delete selected folder"},
        .gridName = "ContactsDBGrid",
        .gridMenuName = "ContactsGridPopupMenu",
        .gridAddItem = {"ContactsGridAddItem", "Create new contact"},
        .gridDeleteItem = {"ContactsGridDeleteItem", "Delete selected contact"},
        .columns = contactsGridColumns(),
        .newFolderButton = {"ContNewFolderButton", "New folder"},
        .deleteFolderButton = {"ContDeleteFolderButton", "Delete folder"},
        .newRecordButton = {"ContactsNewContactButton", "New contact"},
        .deleteRecordButton = {"ContactsDeleteContactButton", "Delete contact"},
        .moveButton = {"ContMoveContButton", "Move"},
        .printButton = {"ContactsReportButton", "Print"},
        .sortAscendingButton = {"ContactsSortAscButton", "Ascending sorting"},
        .sortDescendingButton = {"ContactsSortDescButton", "Descending sorting"},
        .createBookmarkButton = {"ContactsCreateBookmarkButton", "New bookmark"},
        .gotoBookmarkButton = {"ContactsGotoBookmarkButton", "Go to bookmark"},
        .drawRecord = &drawContact,
        .deleteQuestion = "Delete selected contact?",
        .stateLine = "Contacts: %1 rec.",
        .ascendingIndex = ContactsNameIndex,
        .descendingIndex = ContactsNameDescIndex,
        // Letters always search the names, whatever the find field searches.
        .letterIndex = ContactsNameIndex,
        .rules = {.emptyListLocksEditor = false, .treeMenuFollowsSelection = false},
        .leftWidth = &Settings::contactsPos,
        .treeHeight = nullptr,
    };
    return d;
}

ModuleDescription contactsModule()
{
    // Returned by value and rebuilt on each call, so the menu list is built afresh each time. The
    // Window-menu entry takes Ctrl+F1, and createWindow builds a new TContactsForm with the
    // shell's context each time it is called. No table rules are given.
    return {
        .caption = "Contacts",
        .helpContext = 15,
        .className = "TContactsForm",
        .menuName = "MMContactsItem",
        .menu = contactsMenu(),
        .windowItem = itemRow("MMContactsModeItem", "", "&Contacts", "Ctrl+F1", "Open Contacts window"),
        .buttonName = "MContactsButton",
        .icon = &contactsModuleIcon,
        .placement = &Settings::contactsWindow,
        .tableRules = {},
        .createWindow = [](ModuleContext &context) -> ModuleWindow * { return new TContactsForm(context); },
    };
}

} // namespace qb
