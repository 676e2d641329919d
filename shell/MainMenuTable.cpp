/*
 * Assembles the main menu and tool bar as flat row lists from fixed frame sections and the module
 * descriptions. Each frame section is a function-local static built on first use. mainMenuEntries
 * concatenates the sections in display order (File, each module's menu, Tools, Window, Help), so a
 * parent's Menu row precedes its children as buildMenus needs. mainToolBarEntries pairs every
 * button with the name of the menu item it mirrors.
 */
#include "shell/MainMenuTable.h"

#include "shell/ModuleDescription.h"

namespace qb {

namespace {

const QList<MenuEntry> &fileMenu()
{
    static const QList<MenuEntry> entries{
        menuRow("MMFileItem", "", "&File"),
        itemRow("MMImportItem", "MMFileItem", "&Add data...", "", "Append new Quillbook data files"),
        itemRow("MMClearItem", "MMFileItem", "&Clear tables...", "", "Clear selected tables"),
        separatorRow("MMFileItem"),
        itemRow("MMCfgItem", "MMFileItem", "&Preferences...", "Ctrl+Shift+F11", "Adjust Quillbook parameters"),
        itemRow("MMPrintersetupItem", "MMFileItem", "Pr&inter setup...", "", "Adjust printer settings"),
        separatorRow("MMFileItem"),
        itemRow("MMRunREM", "MMFileItem", "&Reminder", "", "Run Quillbook Reminder"),
        itemRow("MMRunQS", "MMFileItem", "&Quick Schedule", "", "Run Quillbook Quick Schedule"),
        itemRow("MMRunSynch", "MMFileItem", "&Synchronizer", "", "Run Quillbook Synchronizer"),
        separatorRow("MMFileItem"),
        itemRow("MMExitItem", "MMFileItem", "E&xit", "", "Close Quillbook"),
    };
    return entries;
}

const QList<MenuEntry> &toolsMenu()
{
    static const QList<MenuEntry> entries{
        menuRow("MMToolsItem", "", "&Tools"),
        itemRow("MMCalcItem", "MMToolsItem", "&Calculator", "Ctrl+A", "Show/hide calculator"),
        itemRow("MMSyncItem", "MMToolsItem", "Time &synchronization...", "Ctrl+S", "Synchronize system time"),
        itemRow("MMTZItem", "MMToolsItem", "Time &zones...", "Ctrl+T", "Show time zones information"),
    };
    return entries;
}

// Kept as a named constant so that mainMenuEntries can reuse its name as the parent of the module
// items.
constexpr MenuEntry WindowMenu = menuRow("MMModeItem", "", "&Window");

// The Window menu below the module items.
const QList<MenuEntry> &windowMenuTail()
{
    static const QList<MenuEntry> entries{
        separatorRow("MMModeItem"),
        itemRow("MMTileItem", "MMModeItem", "&Tile", "", "Arrange windows"),
        itemRow("MMCascadeItem", "MMModeItem", "Ca&scade", "", "Cascade windows"),
        itemRow("MMMinimAllItem", "MMModeItem", "Minimi&ze all", "", "Minimize all windows"),
        itemRow("MMArrangeItem", "MMModeItem", "Arrange &icons", "", "Arrange minimized icons"),
    };
    return entries;
}

const QList<MenuEntry> &helpMenu()
{
    static const QList<MenuEntry> entries{
        menuRow("MMHelpItem", "", "&?"),
        itemRow("MMContentsItem", "MMHelpItem", "&Contents", "", "Display the help contents page for Quillbook"),
        itemRow("MMAboutItem", "MMHelpItem", "&About...", "", "Display general information about Quillbook"),
    };
    return entries;
}

} // namespace

QList<MenuEntry> mainMenuEntries(const QList<ModuleDescription> &modules)
{
    QList<MenuEntry> entries = fileMenu();
    for (const ModuleDescription &m : modules)
        entries += m.menu;
    entries += toolsMenu();
    entries += WindowMenu;
    for (const ModuleDescription &m : modules) {
        // The item is copied so the description stays untouched. Forcing the parent and Radio puts
        // every module item into the Window menu's single exclusive group; with five modules that
        // is five radio items ahead of the separator.
        MenuEntry item = m.windowItem;
        item.parent = WindowMenu.name;
        item.flags |= Radio;
        entries += item;
    }
    // These arrangement rows carry no Radio flag, so they stay outside the module group.
    entries += windowMenuTail();
    entries += helpMenu();
    return entries;
}

QList<ToolButtonEntry> mainToolBarEntries(const QList<ModuleDescription> &modules)
{
    QList<ToolButtonEntry> entries;
    for (const ModuleDescription &m : modules)
        entries += ToolButtonEntry{m.buttonName, m.caption, m.windowItem.name};
    // Null rows become separators; with five modules the list has 5 + 9 = 14 rows.
    entries += {
        {nullptr, nullptr, nullptr},
        {"MTileButton", "Tile", "MMTileItem"},
        {"MCascadeButton", "Cascade", "MMCascadeItem"},
        {nullptr, nullptr, nullptr},
        {"MCalcButton", "Calculator", "MMCalcItem"},
        {"MSyncButton", "Time synchronization", "MMSyncItem"},
        {"MTZButton", "Time zones", "MMTZItem"},
        {nullptr, nullptr, nullptr},
        {"MHelpButton", "Help", "MMContentsItem"},
    };
    return entries;
}

} // namespace qb
