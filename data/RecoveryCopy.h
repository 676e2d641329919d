#pragma once

#include "data/DataStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qb {

// Data that could not be saved where it belongs, copied where the user can find it:
// $XDG_STATE_HOME/Quillbook/recovery/<date-time>/ (default ~/.local/state), private to the user.
struct RecoveryFolderFile {
    QString fileName;       // "contacts.fld"
    QByteArray text;        // what the file should hold
};

struct RecoveryCopy {
    QString folder;          // empty when not even the folder could be made
    QStringList written;     // file names written there
    QStringList problems;    // what could not be written, and why
    bool complete() const { return !folder.isEmpty() && problems.isEmpty(); }
};

QString recoveryRoot();

// Writes the tables whole under their usual file names, the folder files, and a short
// README.txt that says where each belongs, into a new folder named after `now`.
RecoveryCopy writeRecoveryCopy(const DataStore &store, const QList<DataStore::TableId> &tables,
                               const QList<RecoveryFolderFile> &folderFiles, const QDateTime &now);

// A copy written when nobody could be told (the session ended, a termination signal) is
// announced at the next start: remember it, and take it back (once) at that start.
void rememberRecoveryNotice(const QString &folder);
std::optional<QString> takeRecoveryNotice();

} // namespace qb
