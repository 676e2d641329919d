/*
 * Reads and writes SQLite table files through the bare C API, as the yardstick for the table
 * engine. Connection and Statement each own one SQLite handle, free it in their destructors and
 * turn any error code into std::runtime_error through fail. recordsTableOf picks the table to
 * measure, and scanAllColumns reads each value once into a checksum. RowImage::read packs a
 * table's rows into byte strings, and writeTo replays them through one prepared INSERT into a new
 * file. The packed layout written by read is exactly what writeTo parses, so the two must change
 * together.
 */
#include "bench/db/SqliteBaseline.h"

#include <QFile>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

namespace qb::bench {

namespace {

// A null handle has no error text to ask for; sqlite3_open_v2 leaves the handle null only when it
// cannot allocate one, hence the fixed message.
[[noreturn]] void fail(sqlite3 *db, const std::string &what)
{
    throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

class Connection {
public:
    // The path goes through QFile::encodeName so that non-ASCII file names reach SQLite in the
    // local file-name encoding.
    Connection(const QString &path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK)
            fail(m_db, "cannot open " + path.toStdString());
    }
    // Copying is deleted, so each handle is closed exactly once.
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    sqlite3 *get() const { return m_db; }

    void exec(const std::string &sql)
    {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(m_db, sql);
    }

private:
    sqlite3 *m_db = nullptr;
};

class Statement {
public:
    // Only the raw database handle is kept, for error messages, so the Connection must outlive the
    // Statement; every caller here declares the Connection first in an enclosing scope.
    Statement(const Connection &c, const std::string &sql) : m_db(c.get())
    {
        if (sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
            fail(m_db, sql);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }

    // Returns true for each row and false once the statement is done; any other result code
    // throws, so callers can simply loop with while (step()).
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail(m_db, "step");
        return false;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// Turns a name into a double-quoted SQL identifier by doubling each embedded quote, so a"b becomes
// "a""b" and can be spliced into the statement text.
std::string sqlQuoted(const std::string &name)
{
    std::string q = "\"";
    for (char c : name) {
        q += c;
        if (c == '"')
            q += '"';
    }
    return q + '"';
}

// Uses the byte count rather than the terminating zero, so embedded NULs survive; a NULL column
// gives an empty string.
std::string text(sqlite3_stmt *s, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    return p ? std::string(p, size_t(sqlite3_column_bytes(s, column))) : std::string();
}

// Writes little-endian base-128: seven bits per byte, low bits first, high bit set while more
// bytes follow. For 300 that is 0xAC (0x2C | 0x80), then 0x02.
void putVarint(std::string &out, quint64 v)
{
    while (v >= 0x80) {
        out += char(v | 0x80);
        v >>= 7;
    }
    out += char(v);
}

// Reverses putVarint and moves p past the bytes it consumed: for 0xAC 0x02 it computes 0x2C | (2
// << 7) = 300.
quint64 getVarint(const char *&p)
{
    quint64 v = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<unsigned char>(*p++);
        v |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
    }
}

} // namespace

// A table whose column names match every schema field (case-insensitive) wins at once. Otherwise
// the one with the most columns is kept; because of the strict comparison, an earlier table wins a
// tie. The throw happens only when the file has no user table at all.
QString recordsTableOf(const QString &path, const TableSchema &schema)
{
    Connection db(path, SQLITE_OPEN_READONLY);
    Statement tables(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'");
    std::string best;
    int bestColumns = -1;
    while (tables.step()) {
        const std::string name = text(tables.get(), 0);
        // Column 1 of each table_info row is the column's name.
        Statement info(db, "PRAGMA table_info(" + sqlQuoted(name) + ")");
        int columns = 0, named = 0;
        while (info.step()) {
            ++columns;
            const QString column = QString::fromStdString(text(info.get(), 1));
            for (const FieldDef &f : schema.fields)
                named += column.compare(f.name, Qt::CaseInsensitive) == 0;
        }
        if (named == schema.fields.size())
            return QString::fromStdString(name);
        if (columns > bestColumns) {
            best = name;
            bestColumns = columns;
        }
    }
    if (best.empty())
        throw std::runtime_error("no table in " + path.toStdString());
    return QString::fromStdString(best);
}

// Integers add their value and floats add their truncated value. Text and blobs add their length
// plus their last byte, so "abc" adds 3 + 99 = 102, and NULLs add nothing. The sum wraps as
// unsigned.
ScanResult scanAllColumns(const QString &path, const QString &table)
{
    Connection db(path, SQLITE_OPEN_READONLY);
    Statement select(db, "SELECT * FROM " + sqlQuoted(table.toStdString()));
    sqlite3_stmt *s = select.get();
    const int columns = sqlite3_column_count(s);
    ScanResult result;
    while (select.step()) {
        ++result.rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                result.checksum += quint64(sqlite3_column_int64(s, c));
                break;
            case SQLITE_FLOAT:
                result.checksum += quint64(sqlite3_column_double(s, c));
                break;
            case SQLITE_TEXT: {
                const unsigned char *p = sqlite3_column_text(s, c);
                const int n = sqlite3_column_bytes(s, c);
                result.checksum += quint64(n) + (n ? p[n - 1] : 0);
                break;
            }
            case SQLITE_BLOB: {
                const auto *p = static_cast<const unsigned char *>(sqlite3_column_blob(s, c));
                const int n = sqlite3_column_bytes(s, c);
                result.checksum += quint64(n) + (n ? p[n - 1] : 0);
                break;
            }
            default:
                break;
            }
        }
    }
    return result;
}

// Each row becomes one string: for every column a type byte, then 8 raw bytes in host order for
// integer and float, a varint length plus the bytes for text and blob, and nothing for NULL. A row
// (7, NULL, "hi") packs as 1, eight bytes of 7, 5, 3, 0x02, 'h', 'i': 14 bytes.
RowImage RowImage::read(const QString &path, const QString &table)
{
    Connection db(path, SQLITE_OPEN_READONLY);
    RowImage image;
    image.m_name = table.toStdString();
    {
        Statement create(db, "SELECT sql FROM sqlite_master WHERE type='table' AND name=?1");
        // Bound as a parameter rather than quoted in, since the name is compared as a value here.
        sqlite3_bind_text(create.get(), 1, image.m_name.c_str(), -1, SQLITE_TRANSIENT);
        if (!create.step())
            throw std::runtime_error("no table " + image.m_name);
        image.m_create = text(create.get(), 0);
    }
    // The row key is copied too: an INTEGER PRIMARY KEY column is part of SELECT *, a bare
    // rowid is not, and then the target numbers its rows itself, which is what a writer does.
    Statement select(db, "SELECT * FROM " + sqlQuoted(image.m_name));
    sqlite3_stmt *s = select.get();
    image.m_columns = sqlite3_column_count(s);
    while (select.step()) {
        std::string row;
        for (int c = 0; c < image.m_columns; ++c) {
            const int type = sqlite3_column_type(s, c);
            row += char(type);
            switch (type) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(s, c);
                row.append(reinterpret_cast<const char *>(&v), sizeof v);
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(s, c);
                row.append(reinterpret_cast<const char *>(&v), sizeof v);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void *p = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(s, c))
                                                    : sqlite3_column_blob(s, c);
                const int n = sqlite3_column_bytes(s, c);
                putVarint(row, quint64(n));
                row.append(static_cast<const char *>(p), size_t(n));
                break;
            }
            default:
                break;
            }
        }
        image.m_rows.push_back(std::move(row));
    }
    return image;
}

// Counts packed row bytes, type bytes and varints included, not the size of any file.
qint64 RowImage::byteCount() const
{
    qint64 n = 0;
    for (const std::string &row : m_rows)
        n += qint64(row.size());
    return n;
}

// The placeholders are numbered 1 to m_columns; three columns give VALUES(?,?,?).
void RowImage::writeTo(const QString &path) const
{
    QFile::remove(path);
    Connection db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // As durable as a table save and no more: no journal (the file is new), one sync at the end.
    db.exec("PRAGMA journal_mode = OFF");
    db.exec("PRAGMA synchronous = OFF");
    db.exec(m_create);
    std::string insert = "INSERT INTO " + sqlQuoted(m_name) + " VALUES(";
    for (int c = 0; c < m_columns; ++c)
        insert += c ? ",?" : "?";
    insert += ")";
    // Wrapping every INSERT in one transaction makes the whole copy a single commit.
    db.exec("BEGIN");
    {
        Statement stmt(db, insert);
        sqlite3_stmt *s = stmt.get();
        for (const std::string &row : m_rows) {
            const char *p = row.data();
            for (int c = 1; c <= m_columns; ++c) {
                // The type byte is read back as read wrote it; unknown codes fall to the NULL
                // branch, which matches NULL columns having no payload.
                const int type = *p++;
                switch (type) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v;
                    std::memcpy(&v, p, sizeof v);
                    p += sizeof v;
                    sqlite3_bind_int64(s, c, v);
                    break;
                }
                case SQLITE_FLOAT: {
                    double v;
                    std::memcpy(&v, p, sizeof v);
                    p += sizeof v;
                    sqlite3_bind_double(s, c, v);
                    break;
                }
                case SQLITE_TEXT:
                case SQLITE_BLOB: {
                    // SQLITE_STATIC points SQLite straight into m_rows, which stays untouched
                    // until the row has been stepped.
                    const int n = int(getVarint(p));
                    if (type == SQLITE_TEXT)
                        sqlite3_bind_text(s, c, p, n, SQLITE_STATIC);
                    else
                        sqlite3_bind_blob(s, c, p, n, SQLITE_STATIC);
                    p += n;
                    break;
                }
                default:
                    sqlite3_bind_null(s, c);
                    break;
                }
            }
            stmt.step();
            // Reset keeps the bindings, but every column is bound again for the next row, so
            // nothing stale carries over.
            sqlite3_reset(s);
        }
    }
    db.exec("COMMIT");
    // Since synchronous is OFF, SQLite itself never syncs, so the file is fsynced here once
    // through a separate descriptor; that descriptor is closed on both the error and the success
    // path.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("cannot sync " + path.toStdString());
    }
    ::close(fd);
}

} // namespace qb::bench
