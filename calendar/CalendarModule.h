#pragma once

#include "shell/ModuleDescription.h"

namespace qb {

// The calendar: its menu, its window and the rules of its tables.
ModuleDescription calendarModule();

} // namespace qb
