#include "programs/qbook/QbookTools.h"

#include "shell/MainForm.h"

namespace qb {

void installQbookTools(TMainForm &main)
{
    Q_UNUSED(main);
}

} // namespace qb
