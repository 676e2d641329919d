#include "platform/mime/AttachmentFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace qb {

namespace {

// Room for "_NNNN" within the 255 bytes a file name may have on Linux file systems.
constexpr qsizetype kMaxNameBytes = 200;
// A longer "extension" is more likely part of the name than a file type.
constexpr qsizetype kMaxExtensionLength = 16;
// Numbers up to this one are tried one by one, so the lowest free one is used; a gap further on
// may be skipped.
constexpr int kFirstNumbersTried = 20;
constexpr int kMaxNumber = 1000000;

const QString kNamelessPart = QStringLiteral("text.tmp");

// Characters that may not stay in a name: controls, and the direction overrides that make
// "gpj.exe" look like "exe.jpg".
bool isDropped(QChar c)
{
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)
           || u == 0x200E || u == 0x200F;
}

// The position of the dot that starts the extension, or -1.
qsizetype extensionDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && dot < name.size() - 1 ? dot : -1;
}

// `text` cut to at most `maxBytes` bytes of UTF-8, never inside a surrogate pair.
QString cutToBytes(const QString &text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const qsizetype size = QStringView(text).mid(i, length).toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += length;
    }
    return text.left(i);
}

QString capped(const QString &name)
{
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    const qsizetype dot = extensionDot(name);
    const QString extension = dot >= 0 && name.size() - dot <= kMaxExtensionLength ? name.mid(dot) : QString();
    const QString stem = name.left(name.size() - extension.size());
    return cutToBytes(stem, kMaxNameBytes - extension.toUtf8().size()) + extension;
}

// Durability of a new name: the folder entry, not only the file's data, has to reach the disk.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

enum class Outcome { Written, Taken, Failed };

// Creates `path` and writes all of `content` to the disk. NewOnly is O_EXCL: an existing file
// (or a link, even one pointing nowhere) is never opened, even one created a moment ago.
Outcome createNew(const QString &path, const QByteArray &content, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (isTaken(path))
            return Outcome::Taken;
        error = QStringLiteral("The attachment %1 cannot be created: %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return Outcome::Failed;
    }
    QString problem;
    if (file.write(content) != content.size() || !file.flush())
        problem = file.errorString();
    else if (::fsync(file.handle()) != 0)
        problem = qt_error_string(errno);
    if (problem.isEmpty())
        return Outcome::Written;
    error = QStringLiteral("The attachment %1 cannot be written: %2").arg(QDir::toNativeSeparators(path), problem);
    file.close();
    QFile::remove(path);
    return Outcome::Failed;
}

// The first free number after `known`, which is taken, assuming the numbers in use run without
// gaps: found by doubling and halving, so that a message with thousands of parts of one name
// does not try every number for every part.
template <typename Taken>
int firstFreeNumberAfter(int known, const Taken &taken)
{
    int low = known;
    int high = known * 2;
    while (high <= kMaxNumber && taken(high)) {
        low = high;
        high *= 2;
    }
    high = std::min(high, kMaxNumber + 1);
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (taken(middle))
            low = middle;
        else
            high = middle;
    }
    return high;
}

} // namespace

AttachmentFolder::AttachmentFolder(QString path) : m_path(std::move(path)) {}

QString AttachmentFolder::safeName(const QString &suggestedName)
{
    QString name = suggestedName;
    const qsizetype separator = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (separator >= 0)
        name = name.mid(separator + 1);
    name.removeIf(isDropped);
    name = name.trimmed();
    // No hidden files, and never "." or "..".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    name = name.trimmed();
    if (name.isEmpty())
        return kNamelessPart;
    return capped(name);
}

AttachmentFolder::Stored AttachmentFolder::store(const QString &suggestedName, const QByteArray &content) const
{
    Stored stored;
    if (m_path.isEmpty()) {
        stored.error = QStringLiteral("No attachment folder is set.");
        return stored;
    }
    if (!QDir().mkpath(m_path)) {
        stored.error = QStringLiteral("The attachment folder %1 cannot be created.").arg(QDir::toNativeSeparators(m_path));
        return stored;
    }
    const QDir folder(m_path);
    const QString name = safeName(suggestedName);
    const qsizetype dot = extensionDot(name);
    const QString stem = dot >= 0 ? name.left(dot) : name;
    const QString extension = dot >= 0 ? name.mid(dot) : QString();
    const auto numbered = [&](int number) {
        return number == 0 ? name : stem + u'_' + QString::number(number) + extension;
    };
    const auto taken = [&](int number) { return isTaken(folder.filePath(numbered(number))); };

    int number = 0;
    while (number <= kMaxNumber) {
        switch (createNew(folder.filePath(numbered(number)), content, stored.error)) {
        case Outcome::Written:
            syncFolder(m_path);
            stored.fileName = numbered(number);
            return stored;
        case Outcome::Failed:
            return stored;
        case Outcome::Taken:
            break;
        }
        ++number;
        if (number == kFirstNumbersTried + 1)
            number = firstFreeNumberAfter(kFirstNumbersTried, taken);
    }
    stored.error = QStringLiteral("The attachment folder %1 holds too many files named like %2.")
                       .arg(QDir::toNativeSeparators(m_path), name);
    return stored;
}

} // namespace qb
