#pragma once

#include "shell/NotePanelVariant.h"

namespace qb {

// The note panel of the Contacts window's Notes page.
NotePanelVariant contactsNotePanel();

} // namespace qb
