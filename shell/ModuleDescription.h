#pragma once

#include "shell/MainMenuTable.h"
#include "shell/Settings.h"

#include <QIcon>
#include <QList>
#include <functional>

namespace qb {

class DataStore;
class ModuleContext;
class ModuleWindow;

// What a module tells the program about itself. The program lists its modules once; the main
// window builds their menus, Window-menu items and tool buttons from this, runs their table
// rules and creates their windows.
struct ModuleDescription {
    const char *caption;            // window title and tool-button hint
    int helpContext;
    const char *className;          // the window's objectName
    const char *menuName;           // its main-menu entry, enabled only while the window is active
    QList<MenuEntry> menu;          // that menu's rows, the menu itself first
    MenuEntry windowItem;           // its item in the Window menu
    const char *buttonName;         // its button on the main tool bar
    QIcon (*icon)() = nullptr;
    WindowPlacement Settings::*placement = nullptr;
    // Rules the module's tables follow whichever data set is bound to them.
    std::function<void(DataStore &)> tableRules;
    std::function<ModuleWindow *(ModuleContext &)> createWindow;
};

} // namespace qb
