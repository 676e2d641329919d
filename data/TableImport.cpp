#include "data/TableImport.h"

#include "platform/db/DbError.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <vector>

namespace qb {

namespace {

bool hasFolders(DataStore::TableId id)
{
    return id == DataStore::Contacts || id == DataStore::Notes;
}

bool hasSeries(DataStore::TableId id)
{
    return id == DataStore::ToDo || id == DataStore::Schedule;
}

struct FieldPair {
    int source;
    int target;
};

// Every field the source and the table share by name, but the ID the table gives, the folder
// the new folder gives and the series id, which is mapped.
std::vector<FieldPair> copiedFields(const Table &source, const Table &target, DataStore::TableId id)
{
    std::vector<FieldPair> pairs;
    for (int f = 0; f < target.fieldCount(); ++f) {
        const QString &name = target.field(f).name;
        if (name.compare(u"ID", Qt::CaseInsensitive) == 0
            || (hasFolders(id) && name.compare(u"FOLDER", Qt::CaseInsensitive) == 0)
            || (hasSeries(id) && name.compare(u"REPID", Qt::CaseInsensitive) == 0))
            continue;
        const int s = source.fieldIndex(name);
        if (s >= 0)
            pairs.push_back({s, f});
    }
    return pairs;
}

} // namespace

TableImport::TableImport(DataStore &store, Hooks hooks) : m_store(store), m_hooks(std::move(hooks)) {}

QString TableImport::openFailureMessage(DataStore::TableId id)
{
    return QStringLiteral("%1: unable to open data file").arg(DataStore::displayName(id));
}

QString TableImport::sourcePath(const QString &sourceFolder, DataStore::TableId id)
{
    return QDir(sourceFolder).filePath(DataStore::fileName(id));
}

TableImportResult TableImport::importTable(DataStore::TableId id, const QString &sourceFolder)
{
    TableImportResult result;
    result.table = id;
    if (hasFolders(id) && m_hooks.addFolder)
        m_hooks.addFolder(id);

    // The import set has the table's fields and answers to the table's rules; it is only read.
    Table source(DataStore::schema(id));
    m_store.attachRules(source, id);
    try {
        source.loadFromFile(sourcePath(sourceFolder, id));
    } catch (const DbError &) {
        result.error = openFailureMessage(id);
        return result;
    }

    Table &target = m_store.table(id);
    const std::vector<FieldPair> fields = copiedFields(source, target, id);
    const int sourceRepId = hasSeries(id) ? source.fieldIndex(u"REPID") : -1;
    const int targetRepId = hasSeries(id) ? target.fieldIndex(u"REPID") : -1;
    const int targetId = target.fieldIndex(u"ID");
    // A series keeps its members together under the id of its first imported member, which no
    // series of the table has: "Delete group" then never reaches events that came from elsewhere.
    QHash<qint64, QVariant> seriesIds;

    const Hold hold = m_hooks.holdWhileCopying ? m_hooks.holdWhileCopying(id) : Hold();
    const qint64 total = source.recordCount();
    try {
        // Whatever was being typed is posted under its own rules before the import starts.
        target.post();
    } catch (const DbError &) {
        target.cancel();
    }
    for (qint64 row = 0; row < total; ++row) {
        if (row % ProgressStep == 0 && m_hooks.progress && !m_hooks.progress(id, row, total)) {
            result.cancelled = true;
            return result;
        }
        target.append();
        try {
            for (const FieldPair &f : fields)
                target.setValue(f.target, source.valueAt(int(row), f.source));
            if (sourceRepId >= 0) {
                const QVariant repId = source.valueAt(int(row), sourceRepId);
                if (!repId.isNull()) {
                    auto it = seriesIds.constFind(repId.toLongLong());
                    if (it == seriesIds.constEnd())
                        it = seriesIds.insert(repId.toLongLong(), target.value(targetId));
                    target.setValue(targetRepId, *it);
                }
            }
            target.post();
        } catch (const DbError &e) {
            // Half a record is never posted.
            target.cancel();
            result.error = QStringLiteral("%1: unable to add record %2 of the data file: %3")
                               .arg(DataStore::displayName(id))
                               .arg(row + 1)
                               .arg(e.message());
            return result;
        }
        ++result.imported;
    }
    if (m_hooks.progress)
        m_hooks.progress(id, total, total);
    return result;
}

QList<TableImportResult> TableImport::importTables(const QList<DataStore::TableId> &ids, const QString &sourceFolder)
{
    QList<TableImportResult> results;
    for (DataStore::TableId id : DataStore::FileOrder) {
        if (!ids.contains(id))
            continue;
        results.append(importTable(id, sourceFolder));
        if (results.constLast().cancelled)
            break;
    }
    return results;
}

} // namespace qb
