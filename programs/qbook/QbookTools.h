#pragma once

namespace qb {

class TMainForm;

// Gives the frame its commands that live outside the shell: the tools, the About box, adding
// and clearing tables.
void installQbookTools(TMainForm &main);

} // namespace qb
