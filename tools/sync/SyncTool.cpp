/*
 * Holds the dialog runner and the SyncPlatform in use as function-local statics, and opens the
 * dialog with them. ScopedSyncToolOverride swaps in its own pair and puts the previous pair back
 * when it is destroyed, so nested overrides unwind in reverse order.
 */
#include "tools/sync/SyncTool.h"

#include "tools/sync/SyncForm.h"

namespace qb {

namespace {

DialogRunner<TSyncForm> &runnerInForce()
{
    static DialogRunner<TSyncForm> runner;
    return runner;
}

SyncPlatform &platformInForce()
{
    static SyncPlatform platform;
    return platform;
}

} // namespace

void runTimeSynchronization(Settings &settings, QWidget *parent)
{
    // The form lives on the stack for the length of the run, and the platform in use is copied
    // into it when the dialog opens.
    TSyncForm form(settings, platformInForce(), parent);
    runDialog(form, runnerInForce());
}

ScopedSyncToolOverride::ScopedSyncToolOverride(DialogRunner<TSyncForm> runner, SyncPlatform platform)
    : m_previousRunner(std::exchange(runnerInForce(), std::move(runner))),
      m_previousPlatform(std::exchange(platformInForce(), std::move(platform)))
{
}

ScopedSyncToolOverride::~ScopedSyncToolOverride()
{
    runnerInForce() = std::move(m_previousRunner);
    platformInForce() = std::move(m_previousPlatform);
}

} // namespace qb
