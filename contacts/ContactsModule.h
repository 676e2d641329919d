#pragma once

#include "shell/FolderListDescription.h"
#include "shell/ModuleDescription.h"

namespace qb {

// The address book: its menu, its window and how its folders and list look.
ModuleDescription contactsModule();
const FolderListDescription &contactsListDescription();

} // namespace qb
