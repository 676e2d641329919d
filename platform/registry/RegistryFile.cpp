/*
 * Loads and saves the hive file with POSIX calls beneath Qt's file classes. read() sorts one
 * attempt into four states, and load() and update() decide from them whether to return the hive,
 * start from an empty one, or move a damaged file aside. Every change runs under ExclusiveLock on
 * the lock file. Under that lock it rereads the hive, applies the caller's change and replaces the
 * file through writeAtomically(), so the lock covers everything from the read to the rename.
 */
#include "platform/registry/RegistryFile.h"

#include "platform/registry/RegistryFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qb {

namespace {

// Holds an exclusive flock() on the lock file while it lives; the kernel drops it when the
// process dies, so a crashed program never leaves the hive locked.
class ExclusiveLock
{
public:
    explicit ExclusiveLock(const QString &path)
    {
        // O_CREAT lets the first locker create the lock file; only the lock on it matters, never
        // its content.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        int rc;
        // flock() can be interrupted by a signal while it waits for another holder, so it is
        // retried.
        do {
            rc = ::flock(m_fd, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        // On failure held() reports false, and callers then give up rather than touch the file
        // unlocked.
        if (rc != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~ExclusiveLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ExclusiveLock(const ExclusiveLock &) = delete;
    ExclusiveLock &operator=(const ExclusiveLock &) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    // write() may store fewer bytes than asked, so the loop carries on from where it stopped until
    // all are written or a real error occurs.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

RegistryFile::RegistryFile(QString filePath) : m_filePath(std::move(filePath)) {}

RegistryFile RegistryFile::standard()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated like an unset one, as the XDG base directory
    // specification asks.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return RegistryFile(config + QStringLiteral("/Veltrane/Quillbook.reg"));
}

RegistryFile::ReadState RegistryFile::read(RegistryTree &tree) const
{
    QFile file(m_filePath);
    // A file that exists but cannot be opened counts as Unreadable, not Missing, so update() will
    // not replace it with an empty hive.
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? ReadState::Unreadable : ReadState::Missing;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadState::Unreadable;
    auto parsed = parseRegistryFile(bytes);
    if (!parsed)
        return ReadState::Damaged;
    // tree is assigned only on success; in every other state the caller's tree is left as it was.
    tree = std::move(*parsed);
    return ReadState::Parsed;
}

std::optional<RegistryTree> RegistryFile::load() const
{
    RegistryTree tree;
    ReadState state = read(tree);
    // Only a damaged read takes the lock here; parsed and missing files are read without locking.
    if (state == ReadState::Damaged) {
        // Look again under the lock: a writer may have replaced the file meanwhile, and the
        // move must not race with one.
        ExclusiveLock lock(lockPath());
        if (!lock.held())
            return std::nullopt;
        state = read(tree);
        if (state == ReadState::Damaged) {
            // Nothing is returned after the move, just as for an unreadable file.
            moveAside();
            return std::nullopt;
        }
    }
    switch (state) {
    case ReadState::Parsed:
        return tree;
    case ReadState::Missing:
        return RegistryTree();
    default:
        return std::nullopt;
    }
}

std::optional<RegistryTree> RegistryFile::update(const std::function<bool(RegistryTree &)> &change) const
{
    // The folder must exist for the lock file and the temporary file, which both live next to the
    // hive.
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return std::nullopt;
    ExclusiveLock lock(lockPath());
    if (!lock.held())
        return std::nullopt;
    RegistryTree tree;
    switch (read(tree)) {
    case ReadState::Parsed:
    case ReadState::Missing:
        break;
    case ReadState::Unreadable:
        return std::nullopt;
    case ReadState::Damaged:
        // Keep the damaged file for a person to look at and go on from an empty hive.
        if (!moveAside())
            return std::nullopt;
        break;
    }
    // When change returns false, nothing is written and the file stays as it was.
    if (!change(tree))
        return std::nullopt;
    if (!writeAtomically(writeRegistryFile(tree)))
        return std::nullopt;
    return tree;
}

bool RegistryFile::moveAside() const
{
    // The stamp has second resolution, so a second damaged file within the same second gets "-2",
    // then "-3" and so on.
    const QString base = m_filePath + QStringLiteral(".bad-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    // A plain rename keeps the damaged bytes under the new name and frees the hive's name for the
    // next write.
    return ::rename(QFile::encodeName(m_filePath).constData(), QFile::encodeName(target).constData()) == 0;
}

bool RegistryFile::writeAtomically(const QByteArray &bytes) const
{
    // mkstemp() replaces the six X's with a unique suffix; the temporary file sits in the hive's
    // folder, so the rename below stays within one file system.
    QByteArray tmp = QFile::encodeName(m_filePath) + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmp.data()); // creates the file with mode 0600
    if (fd < 0)
        return false;
    // The data is synced before the rename, so the hive's name never points at bytes not yet on
    // disk.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() always runs, and its failure also counts, because errors from delayed writes can
    // surface there.
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(tmp.constData(), QFile::encodeName(m_filePath).constData()) == 0;
    if (!ok) {
        ::unlink(tmp.constData());
        return false;
    }
    // Make the rename itself durable.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_filePath).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure to sync the folder is not reported, because the new file is already in place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace qb
