#pragma once

#include "shell/FolderListDescription.h"
#include "shell/ModuleDescription.h"

namespace qb {

// The notes: their menu, their window and how their folders and list look.
ModuleDescription notesModule();
const FolderListDescription &notesListDescription();

} // namespace qb
