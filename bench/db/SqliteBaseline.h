#pragma once

#include "platform/db/FieldDef.h"

#include <QString>
#include <string>
#include <vector>

struct sqlite3;

namespace qb::bench {

// What a table engine is measured against: the same files read and written with the bare
// SQLite C API, no conversion, no objects per value. Failures raise std::runtime_error.

// The table of a table file that holds the records: the one whose columns carry the schema's
// field names, else the one with the most columns.
QString recordsTableOf(const QString &path, const TableSchema &schema);

struct ScanResult {
    qint64 rows = 0;
    quint64 checksum = 0;       // keeps the reads from being optimised away
};

// Steps through every row of `table` and reads every column in its stored type
// (sqlite3_column_int64 / _double / _text / _blob with _bytes).
ScanResult scanAllColumns(const QString &path, const QString &table);

// The rows of one table copied out of a file as SQLite values, to be written elsewhere.
class RowImage {
public:
    static RowImage read(const QString &path, const QString &table);

    const std::string &createStatement() const { return m_create; }
    int columnCount() const { return m_columns; }
    qint64 rowCount() const { return qint64(m_rows.size()); }
    qint64 byteCount() const;

    // A fresh file at `path` (an old one is removed) with the table and every row, written by
    // one prepared INSERT in one transaction, without journal, synced once at the end.
    void writeTo(const QString &path) const;

private:
    std::string m_create;       // the table's CREATE TABLE statement, as the file has it
    std::string m_name;
    int m_columns = 0;
    std::vector<std::string> m_rows;   // per row: per column a type byte and its value
};

} // namespace qb::bench
