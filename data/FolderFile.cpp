/*
 * Reads and writes the folder tree files: one line per folder, its depth given by leading tabs or
 * spaces, with lines ended by CR, LF or CR LF. Reading decodes UTF-8, or the old single-byte code
 * page when the bytes are not valid UTF-8, and rebuilds the tree line by line. Each line is placed
 * relative to the line before it. Writing turns the tree back into tab-indented CRLF lines in
 * UTF-8 and replaces the file through QSaveFile. A file whose levels jump is copied beside itself
 * before its partial tree is used.
 */
#include "data/FolderFile.h"

#include "data/FolderTree.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace qb {

namespace {

QString decodeFolderText(const QByteArray &bytes, bool *legacy)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The whole buffer is decoded in one go; any invalid sequence marks the file as legacy.
    QString text = utf8.decode(bytes);
    *legacy = utf8.hasError();
    if (!*legacy)
        return text;
    // Files of the old program are in its single-byte code page.
    QStringDecoder cp1251("windows-1251");
    if (cp1251.isValid())
        return cp1251.decode(bytes);
    // Latin-1 is the fallback when no windows-1251 decoder is available.
    return QString::fromLatin1(bytes);
}

// Lines split at CR, LF or CR LF; a line end after the last line adds no empty line.
QList<QStringView> splitLines(QStringView text)
{
    // "a\r\nb\n" gives "a", "b"; "a\n\nb" gives "a", "", "b".
    QList<QStringView> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.sliced(start, i - start));
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

bool isLevelChar(QChar c)
{
    return c == u'\t' || c == u' ';
}

} // namespace

QString folderFilePath(const QString &installDir, const QString &fileName)
{
    return QDir::cleanPath(installDir + QStringLiteral("/Data/") + fileName);
}

FolderReadResult readFolderText(const QByteArray &bytes, FolderTree &tree)
{
    FolderReadResult result;
    const QString text = decodeFolderText(bytes, &result.legacyEncoding);
    const QList<QStringView> lines = splitLines(text);
    tree.clear();
    // With no lines at all, the tree is reset to the bare root.
    if (lines.isEmpty()) {
        tree.resetToRoot();
        return result;
    }

    FolderNode *previous = nullptr;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QStringView line = lines[n];
        int level = 0;
        // Each leading tab or space counts as one level: "\t\tX" has level 2 and caption "X".
        while (level < line.size() && isLevelChar(line[level]))
            ++level;
        const QString caption = line.sliced(level).toString();

        if (!previous) {
            // The first line becomes a top-level folder, whatever its indentation.
            previous = tree.appendChild(nullptr, caption);
            continue;
        }
        const int previousLevel = previous->depth();
        if (level == previousLevel) {
            previous = tree.appendChild(previous->parent(), caption);
        } else if (level == previousLevel + 1) {
            previous = tree.appendChild(previous, caption);
        } else if (level < previousLevel) {
            // Climbs from the previous line to its ancestor at the new level; the new folder
            // becomes that ancestor's sibling.
            FolderNode *ancestor = previous;
            while (ancestor->depth() > level)
                ancestor = ancestor->parent();
            previous = tree.appendChild(ancestor->parent(), caption);
        } else {
            // A line more than one level deeper than the previous one stops the read.
            // stoppedAtLine is 1-based, and the folders read so far stay in the tree.
            result.status = FolderReadResult::LevelJump;
            result.stoppedAtLine = int(n) + 1;
            break;
        }
    }
    return result;
}

QString storableCaption(const QString &caption)
{
    QString s = caption;
    // Replaced in this order so that CR LF becomes one space rather than two: "a\r\nb" gives "a
    // b".
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A byte-order mark at the start of the file would be taken for no text at all.
    qsizetype lead = 0;
    // Leading tabs and spaces are dropped as well, since they would be read back as extra levels.
    while (lead < s.size() && (isLevelChar(s[lead]) || s[lead] == QChar(0xfeff)))
        ++lead;
    return s.mid(lead);
}

QByteArray folderFileText(const FolderTree &tree)
{
    const QStringList captions = tree.captions();
    const QList<int> depths = tree.depths();
    QString text;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        // One tab per depth step, matching how readFolderText counts levels.
        text += QString(depths[i], QLatin1Char('\t'));
        text += storableCaption(captions[i]);
        text += QLatin1String("\r\n");
    }
    // The text is always UTF-8, so a file written here is read back as UTF-8 and not as legacy.
    return text.toUtf8();
}

FolderReadResult loadFolderFile(const QString &path, FolderTree &tree)
{
    QFile file(path);
    // A missing or unreadable file leaves only the root and reports NoFile.
    if (!file.open(QIODevice::ReadOnly)) {
        tree.resetToRoot();
        return {FolderReadResult::NoFile, 0, false};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        tree.resetToRoot();
        return {FolderReadResult::NoFile, 0, false};
    }
    file.close();

    const FolderReadResult result = readFolderText(bytes, tree);
    if (result.status == FolderReadResult::LevelJump) {
        // Keeps the file as it was read, because the tree now holds only the lines before the
        // jump.
        const QString copy = path + QStringLiteral(".bad-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QFile::copy(path, copy);
    }
    return result;
}

bool saveFolderFile(const QString &path, const FolderTree &tree, QString *error)
{
    return saveFolderFileText(path, folderFileText(tree), error);
}

bool saveFolderFileText(const QString &path, const QByteArray &text, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // The explicit flush matters: commit() flushes too, but does not notice when that fails
        // and would put the cut-off text in place of the good file.
        if (file.write(text) == text.size() && file.flush() && file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    // cancelWriting discards the temporary file, so the file at path keeps its old contents.
    file.cancelWriting();
    return false;
}

} // namespace qb
