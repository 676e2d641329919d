/*
 * Writes copies of tables and folder files into a new owner-only directory under the XDG state
 * home, together with a README listing them. It also keeps a newline-separated list of such
 * directories in a notice file, which the next start reads once and deletes. A file that fails is
 * added to `problems` and the remaining files are still written.
 */
#include "data/RecoveryCopy.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace qb {

namespace {

QString stateHome()
{
    // A relative XDG_STATE_HOME is ignored and the home default is used instead, as the XDG base
    // directory rules require.
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

QString noticePath() { return recoveryRoot() + QStringLiteral("/unannounced"); }

bool makePrivateDir(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    // Owner-only permissions are set even when the directory already existed.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool writeSmallFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // commit() would not notice a failed final flush and would put a cut-off file in place.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit())
        return true;
    *error = file.errorString();
    // Leaves any earlier file at `path` as it was.
    file.cancelWriting();
    return false;
}

} // namespace

QString recoveryRoot() { return stateHome() + QStringLiteral("/Quillbook/recovery"); }

RecoveryCopy writeRecoveryCopy(const DataStore &store, const QList<DataStore::TableId> &tables,
                               const QList<RecoveryFolderFile> &folderFiles, const QDateTime &now)
{
    RecoveryCopy copy;
    // Names have one-second resolution; a second copy within the same second becomes "_2", then
    // "_3" and so on.
    const QString base = recoveryRoot() + QLatin1Char('/') + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString folder = base;
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = base + QStringLiteral("_%1").arg(n);
    // The root is made first so that it gets owner-only permissions itself, rather than being
    // created with default ones by the mkpath for `folder`.
    if (!makePrivateDir(recoveryRoot()) || !makePrivateDir(folder)) {
        copy.problems << QStringLiteral("Cannot create the folder %1").arg(folder);
        return copy;
    }
    // Set only once both directories exist, so complete() stays false when they could not be made.
    copy.folder = folder;

    QString readme = QStringLiteral(
        "Quillbook could not save these files where they belong when it was closed on %1.\n"
        "Each file here holds everything that was in Quillbook then. To use them, close Quillbook\n"
        "and copy them into the Data folder of your installation, replacing the files there:\n\n")
                         .arg(now.toString(Qt::ISODate));
    // A table whose copy fails is reported but left out of the README; the following tables are
    // still tried.
    for (DataStore::TableId id : tables) {
        const QString name = DataStore::fileName(id);
        try {
            store.table(id).saveCopyToFile(folder + QLatin1Char('/') + name);
            copy.written << name;
            readme += QStringLiteral("  %1  (%2)\n").arg(name, DataStore::displayName(id));
        } catch (const DbError &e) {
            copy.problems << e.message();
        }
    }
    for (const RecoveryFolderFile &f : folderFiles) {
        QString error;
        if (writeSmallFile(folder + QLatin1Char('/') + f.fileName, f.text, &error)) {
            copy.written << f.fileName;
            readme += QStringLiteral("  %1  (folders)\n").arg(f.fileName);
        } else {
            copy.problems << QStringLiteral("%1: %2").arg(f.fileName, error);
        }
    }
    QString error;
    // Written last, so the README lists only the files that were actually written.
    if (!writeSmallFile(folder + QStringLiteral("/README.txt"), readme.toUtf8(), &error))
        copy.problems << QStringLiteral("README.txt: %1").arg(error);
    return copy;
}

void rememberRecoveryNotice(const QString &folder)
{
    QString error;
    QByteArray lines;
    // A missing notice file leaves `lines` empty; the new folder is appended as one more line and
    // the whole file is rewritten.
    QFile old(noticePath());
    if (old.open(QIODevice::ReadOnly))
        lines = old.readAll();
    old.close();
    writeSmallFile(noticePath(), lines + folder.toUtf8() + '\n', &error);
}

std::optional<QString> takeRecoveryNotice()
{
    QFile file(noticePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    file.close();
    // Deleted before parsing, so the notice is given at most once, even when it holds no folder.
    file.remove();
    const QStringList folders = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (folders.isEmpty())
        return std::nullopt;
    return folders.join(QLatin1Char('\n'));
}

} // namespace qb
