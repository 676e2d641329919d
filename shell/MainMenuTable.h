#pragma once

#include <QKeySequence>
#include <QList>

namespace qb {

// One row of the main menu: an item, a sub-menu or a separator, in display order. `parent` names
// the menu it belongs to; top-level menus have an empty parent.
struct MenuEntry {
    enum Kind { Menu, Item, Separator };
    Kind kind;
    const char *name;        // objectName
    const char *parent;
    const char *caption;
    const char *shortcut;    // portable text, "" for none
    const char *hint;
    unsigned flags;
};

enum MenuFlag : unsigned {
    Radio = 1,               // exclusive within its menu
    Checked = 2,
    Disabled = 4,            // disabled at start
};

const QList<MenuEntry> &mainMenuEntries();

// Tool bar buttons from left to right; a null name is a separator.
struct ToolButtonEntry {
    const char *name;
    const char *hint;
    const char *action;      // the menu item it does the same as
};

const QList<ToolButtonEntry> &mainToolBarEntries();

} // namespace qb
