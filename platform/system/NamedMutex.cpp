#include "platform/system/NamedMutex.h"

#include "platform/system/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qb {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Percent-encoding keeps "/" and ".." in a name from leaving the folder.
QByteArray leafOf(const QString &name)
{
    return QUrl::toPercentEncoding(name) + ".lock";
}

// $XDG_RUNTIME_DIR when it is set and private; empty otherwise.
QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(runtime))
        return {};
    struct stat status {};
    if (::stat(QFile::encodeName(runtime).constData(), &status) != 0 || !isPrivateFolder(status))
        return {};
    return runtime;
}

QString stateHome()
{
    // Relative values are invalid by the XDG rules and are ignored.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(state))
        return QDir::cleanPath(state);
    return QDir::homePath() + QStringLiteral("/.local/state");
}

// Makes the missing folders of `path`, each with mode 0700 as the XDG rules ask.
bool makeFolders(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString prefix;
    for (const QString &part : parts) {
        prefix += QLatin1Char('/') + part;
        if (::mkdir(QFile::encodeName(prefix).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The descriptor of $XDG_STATE_HOME/Quillbook/locks, made private; -1 with `error` set.
int openStateLockFolder(QString &error)
{
    const QString state = stateHome();
    const QString folder = state + QStringLiteral("/Quillbook/locks");
    int fd = -1;
    if (makeFolders(state))
        fd = ::open(QFile::encodeName(state).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const char *name : {"Quillbook", "locks"}) {
        if (fd < 0)
            break;
        const int child = openPrivateSubfolder(fd, name);
        const int saved = errno;
        ::close(fd);
        fd = child;
        errno = saved;
    }
    if (fd < 0)
        error = QStringLiteral("Cannot make the private folder %1 for the lock file: %2").arg(folder, systemError(errno));
    return fd;
}

// Opens (creating it) the lock file in a private folder. Something under its name that is not a
// plain file of ours was left by someone else before the folder became private, and goes; a
// file of ours is never removed, as a copy of ours may hold it.
int openLockFile(int folderFd, const QByteArray &name)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NONBLOCK: a pipe under the name must not hang the start.
        const int fd = ::openat(folderFd, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat status {};
        if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            return fd;
        const int saved = errno;
        if (fd >= 0)
            ::close(fd);
        if (::fstatat(folderFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
            || (S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) || S_ISDIR(status.st_mode)
            || ::unlinkat(folderFd, name.constData(), 0) != 0) {
            errno = saved;
            return -1;
        }
    }
    errno = EPERM;
    return -1;
}

} // namespace

QString NamedMutex::lockFolder()
{
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? stateHome() + QStringLiteral("/Quillbook/locks") : runtime;
}

QString NamedMutex::lockFilePath(const QString &name)
{
    const QString runtime = runtimeFolder();
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("quillbook-") + QString::fromLatin1(leafOf(name)));
    return stateHome() + QStringLiteral("/Quillbook/locks/") + QString::fromLatin1(leafOf(name));
}

NamedMutex::NamedMutex(const QString &name)
{
    int folderFd = -1;
    QByteArray fileName;
    if (const QString runtime = runtimeFolder(); !runtime.isEmpty()) {
        folderFd = ::open(QFile::encodeName(runtime).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat status {};
        // What was checked must be what is used.
        if (folderFd >= 0 && (::fstat(folderFd, &status) != 0 || !isPrivateFolder(status))) {
            ::close(folderFd);
            folderFd = -1;
        }
        fileName = "quillbook-" + leafOf(name);
    }
    if (folderFd < 0) {
        folderFd = openStateLockFolder(m_error);
        fileName = leafOf(name);
    }
    if (folderFd < 0)
        return;

    const int fd = openLockFile(folderFd, fileName);
    const int saved = errno;
    ::close(folderFd);
    if (fd < 0) {
        m_error = QStringLiteral("Cannot open the lock file %1: %2").arg(lockFilePath(name), systemError(saved));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // EWOULDBLOCK: another copy holds it, the one answer that is no error.
        if (error != EWOULDBLOCK)
            m_error = QStringLiteral("Cannot lock the file %1: %2").arg(lockFilePath(name), systemError(error));
        return;
    }
    m_fd = fd;
}

NamedMutex::~NamedMutex()
{
    release();
}

void NamedMutex::release()
{
    // The file stays: unlinking it would let a newcomer lock a fresh file while another
    // process still waits on the old one.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace qb
