#include "programs/qbook/QbookTools.h"

#include "shell/MainForm.h"
#include "tools/sync/SyncTool.h"

namespace qb {

void installQbookTools(TMainForm &main)
{
    // Time synchronization: the dialog that sets the clock from a time server.
    main.bindMenuItem("MMSyncItem", [&main] { runTimeSynchronization(main.settings(), &main); });
}

} // namespace qb
