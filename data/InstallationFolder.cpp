/*
 * Creates the Data and Attach subfolders, then writes an empty file for each table in
 * DataStore::FileOrder that is missing, listing each path as created or kept. The first failure
 * sets report.error and returns with ok false; the files already written stay.
 */
#include "data/InstallationFolder.h"

#include "data/DataStore.h"

#include <QDir>
#include <QFileInfo>

namespace qb {

InstallationReport prepareInstallationFolder(const QString &folder)
{
    InstallationReport report;
    QDir root(folder);
    for (const char *sub : {"Data", "Attach"}) {
        if (!root.mkpath(QString::fromLatin1(sub))) {
            report.error = QStringLiteral("Cannot create folder %1").arg(root.filePath(QString::fromLatin1(sub)));
            return report;
        }
    }
    for (DataStore::TableId id : DataStore::FileOrder) {
        const QString path = DataStore::filePath(folder, id);
        // An existing file is kept whatever it holds.
        if (QFileInfo::exists(path)) {
            report.kept << path;
            continue;
        }
        try {
            Table empty(DataStore::schema(id));
            empty.saveToFile(path);
            report.created << path;
        } catch (const DbError &e) {
            report.error = e.message();
            return report;
        }
    }
    report.ok = true;
    return report;
}

} // namespace qb
