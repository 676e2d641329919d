#pragma once

#include "shell/NotePanelVariant.h"

namespace qb {

// The note panel of the Notes window: the body of the current note.
NotePanelVariant notesNotePanel();

} // namespace qb
