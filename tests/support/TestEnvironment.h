#pragma once

#include <QString>

namespace qbtest {

// Every test process gets its own configuration, runtime and state folders, so that no test
// reads or writes the user's settings and no two tests share a lock or a settings file.
// Returns the folder all of this process's scratch files live under.
QString scratchRoot();

// Points XDG_CONFIG_HOME, XDG_RUNTIME_DIR and XDG_STATE_HOME at fresh folders below
// scratchRoot() and picks the offscreen platform unless one is set. Called by main() before
// the application object exists, so that nothing has read them yet.
void isolateEnvironment();

// A new empty folder below scratchRoot().
QString makeScratchDir(const QString &name);

// The whole content of a file; empty when it cannot be read.
QByteArray fileBytes(const QString &path);

// Puts a folder (with something in it) where the file `path` is, so that nobody, root
// included, can write or replace that file; false when it could not. unblockFile() takes the
// folder away again.
bool blockFile(const QString &path);
bool unblockFile(const QString &path);

// Folder with the programs built by this tree (qbkinit, qbook, ...), for tests that start them.
QString binaryDir();

} // namespace qbtest

#include <functional>

namespace qbtest {

// Runs the event loop until `condition` holds or `timeoutMs` passes; returns the condition.
// For waiting on other processes and queued events, never for measuring speed.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);

} // namespace qbtest

namespace qbtest {

// Points this process (and the processes it starts) at a session bus of its own, so that
// broadcasts of tests running side by side never reach each other. Started once per process,
// before anything connects to the bus; false when no bus daemon can be started.
bool usePrivateSessionBus();

} // namespace qbtest
