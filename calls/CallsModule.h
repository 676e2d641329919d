#pragma once

#include "shell/ModuleDescription.h"

namespace qb {

// The call log: its menu and its window.
ModuleDescription callsModule();

} // namespace qb
