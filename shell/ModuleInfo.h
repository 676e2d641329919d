#pragma once

#include <array>

namespace qb {

// The five module windows of the main program, in the order the Window menu lists them.
enum class Module { Contacts, Notes, Calendar, Calls, Mail };

inline constexpr std::array<Module, 5> AllModules{Module::Contacts, Module::Notes, Module::Calendar,
                                                   Module::Calls, Module::Mail};

// What the frame needs to know of each module window: its caption and help page, and the names
// of its menu, its Window-menu item and its tool button.
struct ModuleInfo {
    Module module;
    const char *caption;
    int helpContext;
    const char *className;         // TContactsForm
    const char *menuName;          // MMContactsItem
    const char *windowItemName;    // MMContactsModeItem
    const char *buttonName;        // MContactsButton
};

const ModuleInfo &moduleInfo(Module module);

} // namespace qb
