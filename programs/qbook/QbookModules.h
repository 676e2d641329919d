#pragma once

#include "shell/ModuleDescription.h"

namespace qb {

// The modules of qbook, in the order of their menus and Window-menu items.
QList<ModuleDescription> qbookModules();

} // namespace qb
