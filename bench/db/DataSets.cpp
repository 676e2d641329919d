/*
 * Keeps at most one generated table file, and one table loaded from it, per process in a
 * function-local cache. dataSet() makes a file on demand, replacing and deleting the previous one.
 * loadedTable() builds on dataSet() and reuses the loaded table while the kind and count stay the
 * same.
 */
#include "bench/db/DataSets.h"

#include "bench/db/SqliteBaseline.h"
#include "platform/db/Table.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace qb::bench {

namespace {

struct Scratch {
    Scratch()
    {
        const QString fixed = qEnvironmentVariable("QB_BENCH_DIR");
        // A QB_BENCH_DIR folder is only created here. Otherwise a QTemporaryDir owns the new
        // folder and deletes it when the static Scratch is destroyed.
        if (!fixed.isEmpty()) {
            QDir().mkpath(fixed);
            path = fixed;
        } else {
            temp.emplace(QDir::temp().filePath(QStringLiteral("quillbook-bench-XXXXXX")));
            path = temp->path();
        }
    }
    std::optional<QTemporaryDir> temp;
    QString path;
};

Scratch &scratch()
{
    static Scratch s;
    return s;
}

struct Cache {
    std::optional<DataSet> current;
    std::unique_ptr<Table> loaded;
    TableKind loadedKind = TableKind::Contacts;
    qint64 loadedCount = -1;
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

QString scratchDir() { return scratch().path; }

QString dataSetLabel(TableKind kind, qint64 count)
{
    return tableKindName(kind) + u'/' + QString::number(count);
}

const DataSet &dataSet(TableKind kind, qint64 count)
{
    Cache &c = cache();
    if (c.current && c.current->kind == kind && c.current->count == count)
        return *c.current;
    // The loaded table came from the file about to be deleted, so it is dropped first. References
    // returned by earlier calls become invalid here.
    dropLoadedTable();
    if (c.current) {
        QFile::remove(c.current->path);
        c.current.reset();
    }
    DataSet set;
    set.kind = kind;
    set.count = count;
    // The label's slash becomes a dash, so contacts/1000 gives contacts-1000.dat.
    set.path = QDir(scratchDir()).filePath(dataSetLabel(kind, count).replace(u'/', u'-') + QStringLiteral(".dat"));
    std::fprintf(stderr, "generating %s ...\n", qPrintable(dataSetLabel(kind, count)));
    set.generated = generateTableFile(kind, count, set.seed, set.path);
    set.recordsTable = recordsTableOf(set.path, schemaOf(kind));
    c.current = std::move(set);
    return *c.current;
}

Table &loadedTable(TableKind kind, qint64 count)
{
    Cache &c = cache();
    if (!c.loaded || c.loadedKind != kind || c.loadedCount != count) {
        const DataSet &set = dataSet(kind, count);
        dropLoadedTable();
        auto table = std::make_unique<Table>(schemaOf(kind));
        table->loadFromFile(set.path);
        keepLoadedTable(kind, count, std::move(table));
    }
    return *c.loaded;
}

void keepLoadedTable(TableKind kind, qint64 count, std::unique_ptr<Table> table)
{
    Cache &c = cache();
    c.loaded = std::move(table);
    c.loadedKind = kind;
    c.loadedCount = count;
}

void dropLoadedTable()
{
    Cache &c = cache();
    c.loaded.reset();
    // -1 matches no count, so the next loadedTable() call reloads.
    c.loadedCount = -1;
}

} // namespace qb::bench
