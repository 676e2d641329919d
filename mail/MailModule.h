#pragma once

#include "shell/ModuleDescription.h"

namespace qb {

// Mail: its menu, its window and the rule of its table.
ModuleDescription mailModule();

} // namespace qb
