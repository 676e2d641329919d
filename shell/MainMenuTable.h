#pragma once

#include <QKeySequence>
#include <QList>

namespace qb {

struct ModuleDescription;

// One row of the main menu: an item, a sub-menu or a separator, in display order. `parent` names
// the menu it belongs to; top-level menus have an empty parent. `command` is the module window's
// command the item runs (-1: the frame's own item).
struct MenuEntry {
    enum Kind { Menu, Item, Separator };
    Kind kind;
    const char *name;        // objectName
    const char *parent;
    const char *caption;
    const char *shortcut;    // portable text, "" for none
    const char *hint;
    unsigned flags;
    int command = -1;
};

enum MenuFlag : unsigned {
    Radio = 1,               // exclusive within its menu
    Checked = 2,
    Disabled = 4,            // disabled at start
};

constexpr MenuEntry menuRow(const char *name, const char *parent, const char *caption, const char *hint = "",
                            unsigned flags = 0)
{
    return {MenuEntry::Menu, name, parent, caption, "", hint, flags};
}

constexpr MenuEntry itemRow(const char *name, const char *parent, const char *caption, const char *shortcut,
                            const char *hint, unsigned flags = 0, int command = -1)
{
    return {MenuEntry::Item, name, parent, caption, shortcut, hint, flags, command};
}

// An item that runs a command of its module's window.
template <typename Command>
constexpr MenuEntry commandRow(Command command, const char *name, const char *parent, const char *caption,
                               const char *shortcut, const char *hint, unsigned flags = 0)
{
    return itemRow(name, parent, caption, shortcut, hint, flags, static_cast<int>(command));
}

// A sub-menu that is enabled with a command of its module's window.
template <typename Command>
constexpr MenuEntry commandMenuRow(Command command, const char *name, const char *parent, const char *caption,
                                   const char *hint = "", unsigned flags = 0)
{
    MenuEntry entry = menuRow(name, parent, caption, hint, flags);
    entry.command = static_cast<int>(command);
    return entry;
}

constexpr MenuEntry separatorRow(const char *parent)
{
    return {MenuEntry::Separator, "", parent, "", "", "", 0};
}

// The whole main menu: File, then each module's menu in the order given, Tools, Window (an
// item per module, then the arrangement items) and Help.
QList<MenuEntry> mainMenuEntries(const QList<ModuleDescription> &modules);

// Tool bar buttons from left to right; a null name is a separator.
struct ToolButtonEntry {
    const char *name;
    const char *hint;
    const char *action;      // the menu item it does the same as
};

// A button per module first, then the frame's own.
QList<ToolButtonEntry> mainToolBarEntries(const QList<ModuleDescription> &modules);

} // namespace qb
