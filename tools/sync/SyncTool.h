#pragma once

#include "shell/DialogRunner.h"
#include "shell/Settings.h"
#include "tools/sync/SynchronizeClock.h"

class QWidget;

namespace qb {

class TSyncForm;

// Opens "Time synchronization" over `parent` (Time synchronization... and its tool button).
void runTimeSynchronization(Settings &settings, QWidget *parent);

// For tests: the dialog's runner and what its runs act on, until the object goes.
class ScopedSyncToolOverride {
public:
    ScopedSyncToolOverride(DialogRunner<TSyncForm> runner, SyncPlatform platform);
    ~ScopedSyncToolOverride();
    ScopedSyncToolOverride(const ScopedSyncToolOverride &) = delete;
    ScopedSyncToolOverride &operator=(const ScopedSyncToolOverride &) = delete;

private:
    DialogRunner<TSyncForm> m_previousRunner;
    SyncPlatform m_previousPlatform;
};

} // namespace qb
