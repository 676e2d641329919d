#pragma once

#include "shell/NotePanelVariant.h"

namespace qb {

// The note panel of the Calendar window: the notes of the current event.
NotePanelVariant calendarNotePanel();

} // namespace qb
