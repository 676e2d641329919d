#include "platform/system/NamedMutex.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qb {

QString NamedMutex::lockFilePath(const QString &name)
{
    // Percent-encoding keeps "/" and ".." in a name from leaving the folder.
    const QString leaf = QString::fromLatin1(QUrl::toPercentEncoding(name)) + QStringLiteral(".lock");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("quillbook-") + leaf);
    // The temporary folder is shared by all users: keep each user's locks apart.
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("quillbook-%1-").arg(::getuid()) + leaf);
}

NamedMutex::NamedMutex(const QString &name)
{
    const QByteArray path = QFile::encodeName(lockFilePath(name));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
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
