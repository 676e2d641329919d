#include "platform/system/PrivateFolder.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qb {

bool isPrivateFolder(const struct stat &status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

namespace {

// The folder when it is ours, closed to 0700 when others may write to it; -1 otherwise, with
// `foreign` set when something that is not a folder of ours stands under the name.
int openOwnFolder(int parentFd, const QByteArray &name, bool &foreign)
{
    foreign = false;
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // ELOOP: a symbolic link; ENOTDIR: a file, a socket...
        foreign = errno == ELOOP || errno == ENOTDIR;
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return -1;
    }
    if (status.st_uid != ::geteuid()) {
        ::close(fd);
        foreign = true;
        errno = EPERM;
        return -1;
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && ::fchmod(fd, 0700) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool moveAside(int parentFd, const QByteArray &name)
{
    // A random name, so that nobody can have put something there beforehand.
    const QByteArray aside =
        name + ".untrusted-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    return ::renameat(parentFd, name.constData(), parentFd, aside.constData()) == 0;
}

} // namespace

int openPrivateSubfolder(int parentFd, const QByteArray &name)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::mkdirat(parentFd, name.constData(), 0700) != 0 && errno != EEXIST)
            return -1;
        bool foreign = false;
        const int fd = openOwnFolder(parentFd, name, foreign);
        if (fd >= 0 || !foreign)
            return fd;
        if (!moveAside(parentFd, name))
            return -1;
    }
    // Something foreign came back at once: someone else writes to the parent as we work.
    errno = EPERM;
    return -1;
}

} // namespace qb
