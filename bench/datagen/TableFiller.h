#pragma once

#include "bench/datagen/TableKind.h"

#include <QString>

namespace qb {
class Table;
}

namespace qb::bench {

struct GeneratedData {
    qint64 records = 0;
    qint64 payloadBytes = 0;       // see payloadBytes()
};

// Appends `count` generated records of the table's kind. The table is filled in natural order
// (no index to keep sorted while appending); its current index is restored afterwards.
GeneratedData fillTable(Table &table, TableKind kind, qint64 count, quint64 seed);

// Makes a table of the kind, fills it and saves it to `path`. Raises DbError when the save fails.
GeneratedData generateTableFile(TableKind kind, qint64 count, quint64 seed, const QString &path);

} // namespace qb::bench
