#pragma once

#include <QByteArray>

#include <sys/stat.h>

namespace qb {

// A folder that nobody but us can change: a real directory, owned by our user, that neither
// the group nor others may write to. Only such a folder may hold a lock that decides whether a
// program may start, because anyone who can write to it can take or block the lock.
bool isPrivateFolder(const struct stat &status);

// Opens (as O_DIRECTORY) the folder `name` inside the open folder `parentFd` and returns its
// descriptor, making it with mode 0700 when it is missing. A folder of ours that others may
// write to is closed to 0700. Anything else under that name (another user's folder, a symbolic
// link, a file) is renamed aside to "<name>.untrusted-<random>" and a fresh folder is made, so
// that no other user can make us use or refuse their folder. Returns -1 with errno set when no
// private folder can be had (the parent cannot be written, for one).
int openPrivateSubfolder(int parentFd, const QByteArray &name);

} // namespace qb
