#pragma once

#include <QString>
#include <QStringList>

namespace qb {

// Prepares an installation folder for first use: "Data" with the six table files (empty, the
// counter at 1) and "Attach". Existing table files are never touched.
struct InstallationReport {
    bool ok = false;
    QStringList created;     // table files written now
    QStringList kept;        // table files that already existed
    QString error;           // what went wrong when !ok
};

InstallationReport prepareInstallationFolder(const QString &folder);

} // namespace qb
