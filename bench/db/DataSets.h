#pragma once

#include "bench/datagen/TableFiller.h"
#include "bench/datagen/TableKind.h"

#include <QString>
#include <memory>

namespace qb {
class Table;
}

namespace qb::bench {

// One generated table file. Large ones take minutes to make, so each is made once per process;
// only the most recently asked one is kept (a million mails are gigabytes).
struct DataSet {
    TableKind kind = TableKind::Contacts;
    qint64 count = 0;
    quint64 seed = 1;
    QString path;               // the table file
    QString recordsTable;       // its table of records, for the bare SQLite readers
    GeneratedData generated;
};

// Scratch folder of this process: $QB_BENCH_DIR if set, else a new folder in the temp folder;
// removed with everything in it when the process ends.
QString scratchDir();

const DataSet &dataSet(TableKind kind, qint64 count);

// A table loaded from dataSet(kind, count), kept between benchmarks that work on loaded data.
Table &loadedTable(TableKind kind, qint64 count);
// Hands a table already loaded from dataSet(kind, count) to the cache above.
void keepLoadedTable(TableKind kind, qint64 count, std::unique_ptr<Table> table);
void dropLoadedTable();

// "contacts/1000000", for benchmark names.
QString dataSetLabel(TableKind kind, qint64 count);

} // namespace qb::bench
