#pragma once

#include "shell/NotePanelVariant.h"

namespace qb {

// The note panel of the Calls window's dialer: no pop-up menu, and Tab moves the focus on.
NotePanelVariant callsNotePanel();

} // namespace qb
