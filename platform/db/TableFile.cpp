/*
 * Reads and writes a table as a SQLite database with three tables: records (one column per schema
 * field, then qb_order, the record's rank and row id), qb_fields (the schema's field names and
 * types in order) and qb_meta (table name, next_id counter and a random generation). read() opens
 * the file read-only with a hardened connection, replays an interrupted save's journal if needed,
 * checks the header values, object shapes and field list, then decodes the rows in rank order into
 * a RecordStore. writeWhole() builds a new file under a temporary name and renames it over the
 * target. writeChanges() updates the existing file in one transaction, but only while its stat
 * stamp and stored generation still match what was last read or written; otherwise it returns
 * nullopt so the caller can write the whole file. Two optional hooks are called after each written
 * row and at each named commit step.
 */
#include "platform/db/TableFile.h"

#include "platform/db/DbError.h"
#include "platform/db/SqliteHandle.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qb::db {

namespace {

std::function<void()> &rowHook()
{
    // A function-local static, so the hook exists before first use; setRowWrittenHook replaces it.
    static std::function<void()> hook;
    return hook;
}

void rowWritten()
{
    // An empty function means no hook is set, and nothing is called.
    if (rowHook())
        rowHook()();
}

std::function<void(const char *)> &stepHook()
{
    static std::function<void(const char *)> hook;
    return hook;
}

void commitStep(const char *step)
{
    if (stepHook())
        stepHook()(step);
}

const char *typeName(FieldType t)
{
    // These names are stored in qb_fields and compared by checkFields, so renaming one makes
    // existing files read as a different table.
    switch (t) {
    case FieldType::AutoInc: return "AutoInc";
    case FieldType::Integer: return "Integer";
    case FieldType::SmallInt: return "SmallInt";
    case FieldType::Boolean: return "Boolean";
    case FieldType::Date: return "Date";
    case FieldType::Time: return "Time";
    case FieldType::String: return "String";
    case FieldType::RichText: return "RichText";
    case FieldType::Text: return "Text";
    }
    return "";
}

const char *columnType(FieldType t)
{
    // Declared column types only; readRow checks each value's actual storage class.
    switch (t) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt: return "INTEGER";
    case FieldType::Boolean: return "BOOLEAN";
    case FieldType::Date: return "DATE";
    case FieldType::Time: return "TIME";
    case FieldType::String: return "TEXT";
    case FieldType::RichText:
    case FieldType::Text: return "BLOB";
    }
    return "";
}

// SQL identifier quoting, with inner quotes doubled: a"b becomes "a""b".
QString quoted(const QString &name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; }

QString columnList(const TableSchema &schema)
{
    QStringList cols;
    for (const FieldDef &f : schema.fields)
        cols << quoted(f.name);
    // qb_order comes last, so it is column fieldCount in read()'s SELECT and parameter fieldCount
    // + 1 in insertSql.
    cols << QStringLiteral("qb_order");
    return cols.join(u',');
}

QString absolute(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

// Size, modification time in nanoseconds and inode together tell whether the file changed since it
// was stamped.
bool statFile(const QString &path, FileStamp &stamp)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    stamp.size = int64_t(st.st_size);
    // Example: 2 seconds and 5 nanoseconds give 2000000005.
    stamp.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = uint64_t(st.st_ino);
    return true;
}

// Shifting right drops to 63 bits, so the value is never negative, and setting the low bit makes
// it odd and therefore never zero.
int64_t newGeneration() { return int64_t(QRandomGenerator::system()->generate64() >> 1) | 1; }

// --- Date and time columns are ISO text ("2000-03-05", "14:30:00"), readable by any tool. ---

int formatDate(int32_t julianDay, char *out)
{
    const QDate d = QDate::fromJulianDay(julianDay);
    // Four-digit year; bindRecord only passes dates with years 1 to 9999.
    return std::snprintf(out, 32, "%04d-%02d-%02d", d.year(), d.month(), d.day());
}

int formatTime(int32_t ms, char *out)
{
    // Example: 52200500 ms gives h 14, m 30, s 0, z 500, written as 14:30:00.500; whole seconds
    // omit the fraction.
    const int h = ms / 3600000, m = ms / 60000 % 60, s = ms / 1000 % 60, z = ms % 1000;
    if (z)
        return std::snprintf(out, 32, "%02d:%02d:%02d.%03d", h, m, s, z);
    return std::snprintf(out, 32, "%02d:%02d:%02d", h, m, s);
}

bool readDigits(const unsigned char *&p, const unsigned char *end, int count, int &out)
{
    // p advances past each digit it reads; on failure p and out are left partway.
    out = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (p >= end || *p < '0' || *p > '9')
            return false;
        out = out * 10 + (*p - '0');
    }
    return true;
}

bool parseDate(const unsigned char *p, int n, int32_t &julianDay)
{
    const unsigned char *end = p + n;
    bool negative = false;
    // Only an optional leading minus sign followed by exactly 4-2-2 digits, with no trailing
    // characters, is accepted; QDate then rejects days that do not exist.
    if (p < end && *p == '-')
        negative = true, ++p;
    int y = 0, m = 0, d = 0;
    if (!readDigits(p, end, 4, y) || p >= end || *p++ != '-' || !readDigits(p, end, 2, m) || p >= end
        || *p++ != '-' || !readDigits(p, end, 2, d) || p != end)
        return false;
    const QDate date(negative ? -y : y, m, d);
    if (!date.isValid())
        return false;
    julianDay = int32_t(date.toJulianDay());
    return true;
}

bool parseTime(const unsigned char *p, int n, int32_t &ms)
{
    const unsigned char *end = p + n;
    int h = 0, m = 0, s = 0, z = 0;
    // Accepts HH:MM, HH:MM:SS or HH:MM:SS.mmm; "14:30" gives 52200000 ms.
    if (!readDigits(p, end, 2, h) || p >= end || *p++ != ':' || !readDigits(p, end, 2, m))
        return false;
    if (p < end) {
        if (*p++ != ':' || !readDigits(p, end, 2, s))
            return false;
        // A fraction must be exactly three digits and end the text.
        if (p < end && (*p++ != '.' || !readDigits(p, end, 3, z) || p != end))
            return false;
    }
    if (h > 23 || m > 59 || s > 59)
        return false;
    ms = ((h * 60 + m) * 60 + s) * 1000 + z;
    return true;
}

// Each method raises DbError with a message naming the file; [[noreturn]] lets callers continue as
// if the check passed.
class FileError {
public:
    explicit FileError(QString path) : m_path(std::move(path)) {}
    [[noreturn]] void notOurs(const QString &why) const
    {
        throw DbError(QStringLiteral("File %1 is not a Quillbook table file (%2)").arg(m_path, why));
    }
    [[noreturn]] void damaged(const QString &why) const
    {
        throw DbError(QStringLiteral("File %1 is damaged: %2").arg(m_path, why));
    }
    [[noreturn]] void otherSchema(const QString &why) const
    {
        throw DbError(QStringLiteral("File %1 holds a different table: %2").arg(m_path, why));
    }
    [[noreturn]] void cannotSave(const QString &why) const
    {
        throw DbError(QStringLiteral("Cannot save file %1: %2").arg(m_path, why));
    }

private:
    QString m_path;
};

// Binds the fields of one encoded record to the INSERT statement, then the rank.
// Dates the reader accepts: four-digit years.
bool storableDate(int32_t julianDay)
{
    // formatDate writes four year digits and parseDate reads exactly four, so only years 1 to 9999
    // survive a write and a read.
    const int y = QDate::fromJulianDay(julianDay).year();
    return y >= 1 && y <= 9999;
}

// Field i binds to parameter i + 1 and the rank to parameter fieldCount + 1, matching the
// numbering from insertSql.
void bindRecord(sqlite3_stmt *stmt, const RecordLayout &layout, std::string_view record, int64_t rank,
                const FileError &err)
{
    // Scratch text for Date and Time; SQLITE_TRANSIENT makes SQLite copy it, because the buffer is
    // reused for the next field.
    char buf[32];
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const FieldBytes f = layout.field(record, i);
        const int col = i + 1;
        if (f.null) {
            sqlite3_bind_null(stmt, col);
            continue;
        }
        switch (layout.type(i)) {
        case FieldType::AutoInc:
        case FieldType::Integer: sqlite3_bind_int(stmt, col, RecordLayout::readInt32(f.payload)); break;
        case FieldType::SmallInt: sqlite3_bind_int(stmt, col, RecordLayout::readInt16(f.payload)); break;
        // Stored as 0 or 1, the only integers readRow accepts for a Boolean.
        case FieldType::Boolean: sqlite3_bind_int(stmt, col, f.payload[0] ? 1 : 0); break;
        case FieldType::Date: {
            const int32_t day = RecordLayout::readInt32(f.payload);
            // One out-of-range date aborts the whole save with DbError.
            if (!storableDate(day))
                err.cannotSave(QStringLiteral("field %1 holds a date outside the years 1 to 9999")
                                   .arg(layout.fieldName(i)));
            sqlite3_bind_text(stmt, col, buf, formatDate(day, buf), SQLITE_TRANSIENT);
            break;
        }
        case FieldType::Time:
            sqlite3_bind_text(stmt, col, buf, formatTime(RecordLayout::readInt32(f.payload), buf), SQLITE_TRANSIENT);
            break;
        case FieldType::String:
            // SQLITE_STATIC binds without copying, so the record bytes must stay valid until the
            // statement is stepped and reset, which the callers do before moving on.
            sqlite3_bind_text(stmt, col, f.payload.data(), int(f.payload.size()), SQLITE_STATIC);
            break;
        case FieldType::RichText:
        case FieldType::Text:
            // An empty Text is a zero-length blob, not NULL, so an empty value and a null value
            // stay distinct.
            if (f.payload.empty())
                sqlite3_bind_zeroblob(stmt, col, 0);
            else
                sqlite3_bind_blob(stmt, col, f.payload.data(), int(f.payload.size()), SQLITE_STATIC);
            break;
        }
    }
    sqlite3_bind_int64(stmt, layout.fieldCount() + 1, rank);
}


int64_t pragmaValue(SqliteDb &db, const char *sql, const FileError &err)
{
    SqliteStmt st;
    if (st.prepare(db.get(), QString::fromLatin1(sql)) != SQLITE_OK) {
        // Masking keeps the primary code. SQLITE_NOTADB means the file is not a SQLite database at
        // all; any other failure counts as damage.
        const int code = sqlite3_errcode(db.get()) & 0xff;
        if (code == SQLITE_NOTADB)
            err.notOurs(db.errorText());
        err.damaged(db.errorText());
    }
    const int rc = st.step();
    if (rc != SQLITE_ROW) {
        if ((rc & 0xff) == SQLITE_NOTADB)
            err.notOurs(db.errorText());
        err.damaged(db.errorText());
    }
    return sqlite3_column_int64(st.get(), 0);
}

void checkFields(SqliteDb &db, const TableSchema &schema, const FileError &err)
{
    SqliteStmt st;
    // Rows in pos order must match the schema's fields one by one, by case-sensitive name and by
    // type name; the stored size is not compared.
    if (st.prepare(db.get(), QStringLiteral("SELECT name, type FROM qb_fields ORDER BY pos")) != SQLITE_OK)
        err.damaged(QStringLiteral("no field definitions (%1)").arg(db.errorText()));
    int i = 0;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
        const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1)));
        // A row beyond the schema is reported before schema.fields is indexed.
        if (i >= schema.fields.size())
            err.otherSchema(QStringLiteral("unexpected field %1").arg(name));
        const FieldDef &f = schema.fields[i];
        if (name != f.name || type != QLatin1String(typeName(f.type)))
            err.otherSchema(QStringLiteral("field %1 is %2 %3, expected %4 %5")
                                .arg(i + 1)
                                .arg(name, type, f.name, QLatin1String(typeName(f.type))));
        ++i;
    }
    if (rc != SQLITE_DONE)
        err.damaged(db.errorText());
    // Fewer rows than fields is also a different table.
    if (i != schema.fields.size())
        err.otherSchema(QStringLiteral("%1 fields, expected %2").arg(i).arg(schema.fields.size()));
}

int64_t metaValue(SqliteDb &db, const char *key, const FileError &err)
{
    SqliteStmt st;
    if (st.prepare(db.get(), QStringLiteral("SELECT value FROM qb_meta WHERE key = ?1")) != SQLITE_OK)
        err.damaged(db.errorText());
    sqlite3_bind_text(st.get(), 1, key, -1, SQLITE_STATIC);
    // A missing key and a non-integer value both count as damage.
    if (st.step() != SQLITE_ROW || sqlite3_column_type(st.get(), 0) != SQLITE_INTEGER)
        err.damaged(QStringLiteral("missing %1").arg(QLatin1String(key)));
    return sqlite3_column_int64(st.get(), 0);
}

// Converts one row of the records query into the compact form; false names the bad field.
bool readRow(sqlite3_stmt *st, const TableSchema &schema, RecordWriter &w, int &badField)
{
    w.clear();
    for (int i = 0; i < schema.fields.size(); ++i) {
        const FieldDef &f = schema.fields[i];
        const int ct = sqlite3_column_type(st, i);
        // Set before each field is read, so a false return names the field being read.
        badField = i;
        if (ct == SQLITE_NULL) {
            // An AutoInc value cannot be null.
            if (f.type == FieldType::AutoInc)
                return false;
            w.putNull();
            continue;
        }
        switch (f.type) {
        case FieldType::AutoInc:
        case FieldType::Integer:
        case FieldType::SmallInt:
        case FieldType::Boolean: {
            // The storage class must be INTEGER; text such as "5" is rejected.
            if (ct != SQLITE_INTEGER)
                return false;
            const int64_t v = sqlite3_column_int64(st, i);
            if (f.type == FieldType::SmallInt) {
                if (v < INT16_MIN || v > INT16_MAX)
                    return false;
                w.putInt16(int16_t(v));
            } else if (f.type == FieldType::Boolean) {
                if (v != 0 && v != 1)
                    return false;
                w.putBool(v != 0);
            } else {
                if (v < INT32_MIN || v > INT32_MAX)
                    return false;
                w.putInt32(int32_t(v));
            }
            break;
        }
        case FieldType::Date:
        case FieldType::Time: {
            if (ct != SQLITE_TEXT)
                return false;
            const unsigned char *p = sqlite3_column_text(st, i);
            const int n = sqlite3_column_bytes(st, i);
            int32_t v = 0;
            if (!(f.type == FieldType::Date ? parseDate(p, n, v) : parseTime(p, n, v)))
                return false;
            w.putInt32(v);
            break;
        }
        case FieldType::String: {
            if (ct != SQLITE_TEXT)
                return false;
            const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            const int n = sqlite3_column_bytes(st, i);
            // A size limit counts characters, but n counts bytes. With size 3, text of three
            // two-byte characters (6 bytes) is kept whole, while "abcd" becomes "abc".
            if (f.size > 0 && n > f.size) {
                // Longer in bytes; may still fit in characters. Cut like a stored value.
                QString s = QString::fromUtf8(p, n);
                if (s.size() > f.size)
                    s.truncate(s.at(f.size - 1).isHighSurrogate() ? f.size - 1 : f.size);
                const QByteArray u = s.toUtf8();
                w.putBytes(u.constData(), size_t(u.size()));
            } else {
                w.putBytes(p, size_t(n));
            }
            break;
        }
        case FieldType::RichText:
        case FieldType::Text: {
            // Text and RichText accept TEXT storage as well as BLOB.
            if (ct != SQLITE_BLOB && ct != SQLITE_TEXT)
                return false;
            const void *p = ct == SQLITE_BLOB ? sqlite3_column_blob(st, i) : sqlite3_column_text(st, i);
            const int n = sqlite3_column_bytes(st, i);
            w.putBytes(static_cast<const char *>(p), size_t(n));
            break;
        }
        }
    }
    return true;
}

void createSchema(SqliteDb &db, const TableSchema &schema, int32_t nextId, int64_t generation, const FileError &err)
{
    QString records = QStringLiteral("CREATE TABLE records(");
    for (const FieldDef &f : schema.fields)
        records += quoted(f.name) + u' ' + QLatin1String(columnType(f.type)) + u',';
    // An INTEGER PRIMARY KEY column becomes the row id, which checkObjects later requires of
    // qb_order.
    records += QStringLiteral("qb_order INTEGER PRIMARY KEY)");

    const QString sql =
        QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2;"
                       "CREATE TABLE qb_fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL,"
                       " size INTEGER NOT NULL);"
                       "CREATE TABLE qb_meta(key TEXT PRIMARY KEY, value);")
            .arg(TableFile::ApplicationId)
            .arg(TableFile::FormatVersion)
        + records + u';';
    if (db.exec(sql.toUtf8().constData()) != SQLITE_OK)
        err.cannotSave(db.errorText());

    SqliteStmt st;
    if (st.prepare(db.get(), QStringLiteral("INSERT INTO qb_fields VALUES(?1, ?2, ?3, ?4)")) != SQLITE_OK)
        err.cannotSave(db.errorText());
    for (int i = 0; i < schema.fields.size(); ++i) {
        const FieldDef &f = schema.fields[i];
        const QByteArray name = f.name.toUtf8();
        // pos is 1-based; checkFields reads the rows back ordered by it.
        sqlite3_bind_int(st.get(), 1, i + 1);
        sqlite3_bind_text(st.get(), 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st.get(), 3, typeName(f.type), -1, SQLITE_STATIC);
        sqlite3_bind_int(st.get(), 4, f.size);
        if (st.step() != SQLITE_DONE)
            err.cannotSave(db.errorText());
        // Resets and clears the bindings for the next field.
        st.reset();
    }
    const QByteArray tableName = schema.name.toUtf8();
    SqliteStmt meta;
    if (meta.prepare(db.get(), QStringLiteral("INSERT INTO qb_meta VALUES('table', ?1), ('next_id', ?2),"
                                              " ('generation', ?3)"))
        != SQLITE_OK)
        err.cannotSave(db.errorText());
    sqlite3_bind_text(meta.get(), 1, tableName.constData(), int(tableName.size()), SQLITE_TRANSIENT);
    // next_id and generation are what metaValue reads back in read() and writeChanges().
    sqlite3_bind_int(meta.get(), 2, nextId);
    sqlite3_bind_int64(meta.get(), 3, generation);
    if (meta.step() != SQLITE_DONE)
        err.cannotSave(db.errorText());
}

QString insertSql(const TableSchema &schema, const char *verb)
{
    QString params;
    // Numbered parameters ?1 to ?N+1; two fields give "?1,?2,?3".
    for (int i = 1; i <= schema.fields.size() + 1; ++i)
        params += (i > 1 ? QStringLiteral(",?") : QStringLiteral("?")) + QString::number(i);
    return QStringLiteral("%1 INTO records(%2) VALUES(%3)").arg(QLatin1String(verb), columnList(schema), params);
}

bool syncPath(const QByteArray &path, int flags)
{
    // Used for both the written file and its directory; O_CLOEXEC keeps the descriptor from
    // leaking into child processes.
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A table file may come from anywhere (another installation, a hand edit): no code stored in
// the file runs, and SQLite refuses writes that could corrupt it.
void hardenConnection(SqliteDb &db)
{
    sqlite3 *h = db.get();
    // Defensive mode, an untrusted schema, and disabled triggers and views all apply to this
    // connection only.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

// Reading a file does work in proportion to its size; a crafted one that asks for far more is
// stopped instead of hanging the program.
struct WorkBudget {
    int64_t left = 0;
    static constexpr int Step = 1000;
    // SQLite calls this about every Step virtual-machine instructions; a nonzero return interrupts
    // the running statement.
    static int tick(void *budget)
    {
        auto *b = static_cast<WorkBudget *>(budget);
        b->left -= Step;
        return b->left < 0 ? 1 : 0;
    }
    bool exhausted() const { return left < 0; }
};

void limitWork(SqliteDb &db, WorkBudget &budget, int64_t fileSize)
{
    // Example: a 1,048,576-byte file gets 20,000,000 + 67,108,864 = 87,108,864 units, about 87,108
    // handler calls.
    budget.left = 20'000'000 + fileSize * 64;
    sqlite3_progress_handler(db.get(), WorkBudget::Step, &WorkBudget::tick, &budget);
}

// The three tables must be real tables of the expected shape; a view or trigger has no place.
void checkObjects(SqliteDb &db, const TableSchema &schema, const FileError &err)
{
    SqliteStmt st;
    if (st.prepare(db.get(), QStringLiteral("SELECT type, name, coalesce(sql, '') FROM sqlite_master")) != SQLITE_OK)
        err.damaged(db.errorText());
    QStringList found;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1)));
        const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 2)));
        // Views and triggers are refused outright; indexes are skipped.
        if (type == QLatin1String("view") || type == QLatin1String("trigger"))
            err.damaged(QStringLiteral("it holds a %1 named %2").arg(type, name));
        if (type != QLatin1String("table"))
            continue;
        // simplified() collapses runs of whitespace, so "CREATE   VIRTUAL" is still caught.
        if (sql.simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            err.damaged(QStringLiteral("%1 is a virtual table").arg(name));
        found << name;
    }
    if (rc != SQLITE_DONE)
        err.damaged(db.errorText());
    // The three tables must exist; additional real tables are tolerated.
    for (const char *table : {"records", "qb_fields", "qb_meta"}) {
        if (!found.contains(QLatin1String(table)))
            err.damaged(QStringLiteral("no %1 table").arg(QLatin1String(table)));
    }

    // records: the schema's fields in order, then qb_order as the row key.
    SqliteStmt cols;
    // Field columns are matched by name in schema order and must not be part of the primary key;
    // their declared types are not compared.
    if (cols.prepare(db.get(), QStringLiteral("SELECT name, upper(type), pk FROM pragma_table_info('records')"))
        != SQLITE_OK)
        err.damaged(db.errorText());
    int i = 0;
    while ((rc = cols.step()) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols.get(), 0)));
        const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols.get(), 1)));
        const int pk = sqlite3_column_int(cols.get(), 2);
        // The column just after the fields must be qb_order, declared INTEGER, as the sole primary
        // key.
        const bool rankColumn = i == schema.fields.size();
        if (i > schema.fields.size()
            || (rankColumn && (name != QLatin1String("qb_order") || type != QLatin1String("INTEGER") || pk != 1))
            || (!rankColumn && (name != schema.fields[i].name || pk != 0)))
            err.damaged(QStringLiteral("column %1 of the records is not what it should be").arg(i + 1));
        ++i;
    }
    if (rc != SQLITE_DONE)
        err.damaged(db.errorText());
    if (i != schema.fields.size() + 1)
        err.damaged(QStringLiteral("the records have %1 columns, expected %2").arg(i).arg(schema.fields.size() + 1));

    // qb_order must be the row id itself, which keeps it an integer and unique.
    SqliteStmt rowid;
    if (rowid.prepare(db.get(), QStringLiteral("SELECT wr FROM pragma_table_list WHERE name = 'records'")) != SQLITE_OK
        || rowid.step() != SQLITE_ROW || sqlite3_column_int(rowid.get(), 0) != 0)
        err.damaged(QStringLiteral("the records have no row ids"));
}

// SQLite's own verdict on a file that looks inconsistent.
QString quickCheck(SqliteDb &db)
{
    SqliteStmt st;
    // quick_check(1) stops at the first problem and returns "ok" when it finds none.
    if (st.prepare(db.get(), QStringLiteral("PRAGMA quick_check(1)")) != SQLITE_OK || st.step() != SQLITE_ROW)
        return db.errorText();
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
}

// True when the file has a hot journal that a read-only connection cannot roll back.
bool needsRecovery(SqliteDb &db)
{
    SqliteStmt st;
    // Only the first read on a read-only connection reports a hot journal, as the extended code
    // SQLITE_READONLY_ROLLBACK.
    int rc = st.prepare(db.get(), QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (rc == SQLITE_OK)
        rc = st.step();
    return rc == SQLITE_READONLY_ROLLBACK;
}

void recover(const QString &full, const FileError &err)
{
    SqliteDb rw;
    // A read-write connection replays the journal on its first read.
    if (rw.open(full, SQLITE_OPEN_READWRITE) != SQLITE_OK)
        err.damaged(QStringLiteral("an interrupted save needs write access to be undone"));
    hardenConnection(rw);
    sqlite3_busy_timeout(rw.get(), 5000);
    SqliteStmt st;
    // Reading once is enough to trigger the rollback; the connection then closes through its
    // destructor.
    int rc = st.prepare(rw.get(), QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (rc == SQLITE_OK)
        rc = st.step();
    if (rc != SQLITE_ROW)
        err.damaged(rw.errorText());
}

} // namespace

void TableFile::setRowWrittenHook(std::function<void()> hook) { rowHook() = std::move(hook); }

void TableFile::setCommitStepHook(std::function<void(const char *)> hook) { stepHook() = std::move(hook); }

std::vector<SavedRecord> TableFile::allRecords(const RecordStore &store)
{
    std::vector<SavedRecord> records;
    records.reserve(store.size());
    // Natural order, each record paired with its rank, so a whole write keeps both order and keys.
    for (Slot s : store.natural())
        records.push_back({store.rawRecord(s), store.rank(s)});
    return records;
}

void TableFile::read(const QString &path, const TableSchema &schema, RecordStore &into, int32_t &nextId, FileStamp &stamp)
{
    const QString full = absolute(path);
    const QFileInfo info(full);
    // A missing file, a directory or an unreadable file all give the same "Cannot open file"
    // message.
    if (!info.exists() || !info.isFile() || !info.isReadable())
        throw DbError(QStringLiteral("Cannot open file ") + full);
    const FileError err(full);

    SqliteDb db;
    WorkBudget budget;
    // A lambda, because the same open and setup are repeated after a recovery.
    const auto openReadOnly = [&] {
        if (db.open(full, SQLITE_OPEN_READONLY) != SQLITE_OK)
            throw DbError(QStringLiteral("Cannot open file ") + full);
        hardenConnection(db);
        sqlite3_busy_timeout(db.get(), 5000);
    };
    openReadOnly();
    if (needsRecovery(db)) {
        // A save in place was interrupted: its journal must be played back before anyone reads.
        db.close();
        recover(full, err);
        openReadOnly();
    }
    // The budget is set after recovery, so only the reading itself is counted.
    limitWork(db, budget, info.size());
    // One read transaction gives every check and every row the same snapshot.
    if (db.exec("BEGIN") != SQLITE_OK)
        err.damaged(db.errorText());

    if (int32_t(pragmaValue(db, "PRAGMA application_id", err)) != ApplicationId)
        err.notOurs(QStringLiteral("unknown application id"));
    const int64_t version = pragmaValue(db, "PRAGMA user_version", err);
    // A newer format gets its own message rather than being reported as damage.
    if (version > FormatVersion)
        throw DbError(QStringLiteral("File %1 was written by a newer version (format %2)").arg(full).arg(version));
    if (version < 1)
        err.damaged(QStringLiteral("format version %1").arg(version));
    checkObjects(db, schema, err);
    checkFields(db, schema, err);
    // The counter is read here but validated after the connection is closed.
    const int64_t counter = metaValue(db, "next_id", err);
    const int64_t generation = metaValue(db, "generation", err);

    SqliteStmt st;
    if (st.prepare(db.get(), QStringLiteral("SELECT %1 FROM records ORDER BY qb_order").arg(columnList(schema)))
        != SQLITE_OK)
        err.damaged(db.errorText());
    RecordWriter w;
    w.reserve(256);
    int64_t maxId = 0;
    const int rankColumn = int(schema.fields.size());
    int64_t lastRank = 0;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        int bad = 0;
        if (!readRow(st.get(), schema, w, bad))
            err.damaged(QStringLiteral("bad value in field %1 of record %2")
                            .arg(schema.fields[bad].name)
                            .arg(into.size() + 1));
        // The AutoInc value is assumed to be the first field, and the highest one is tracked for
        // the counter.
        if (schema.fields.first().type == FieldType::AutoInc)
            maxId = std::max<int64_t>(maxId, sqlite3_column_int(st.get(), 0));
        // Ranks are the natural order and the keys of saves in place: trust them only when they
        // are integers that strictly ascend.
        const int64_t rank = sqlite3_column_int64(st.get(), rankColumn);
        // Ranks 1, 2, 2 fail on the third record. quick_check then tells a damaged file apart from
        // bad keys in an intact one.
        if (sqlite3_column_type(st.get(), rankColumn) != SQLITE_INTEGER || (into.size() > 0 && rank <= lastRank)) {
            const QString verdict = quickCheck(db);
            err.damaged(QStringLiteral("the order of record %1 is broken (%2)")
                            .arg(into.size() + 1)
                            .arg(verdict == QLatin1String("ok") ? QStringLiteral("order keys not ascending") : verdict));
        }
        lastRank = rank;
        into.appendLoaded(w.bytes(), rank);
    }
    // Checked before rc, because an interrupted statement ends with an error whose text would not
    // explain the cause.
    if (budget.exhausted())
        err.damaged(QStringLiteral("reading it takes far more work than a file of its size needs"));
    if (rc != SQLITE_DONE)
        err.damaged(db.errorText());
    // Ends the read transaction; nothing was written.
    db.exec("COMMIT");
    db.close();

    if (counter < 1 || counter > INT32_MAX)
        err.damaged(QStringLiteral("bad counter %1").arg(counter));
    // The stored counter never goes below an ID that is in the file.
    nextId = int32_t(std::min<int64_t>(std::max(counter, maxId + 1), INT32_MAX));
    stamp = FileStamp{full, generation};
    // If the file cannot be stat'ed, an empty stamp is returned instead.
    if (!statFile(full, stamp))
        stamp = FileStamp{};
}

FileStamp TableFile::writeWhole(const QString &path, const TableSchema &schema, const RecordLayout &layout,
                                const std::vector<SavedRecord> &records, int32_t nextId)
{
    const QString full = absolute(path);
    const FileError err(full);
    const QFileInfo info(full);

    // The temporary file sits in the target's directory, so the rename stays on one filesystem and
    // is atomic; the leading dot hides it from plain listings.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        err.cannotSave(temp.errorString());
    const QString tempPath = temp.fileName();
    // Only the name is used from here on; QTemporaryFile still deletes the file unless told not
    // to.
    temp.close();
    // Keep the permissions of the file being replaced.
    struct stat old;
    // 07777 keeps the permission, setuid, setgid and sticky bits of the file being replaced; a new
    // file gets 0644.
    if (::stat(QFile::encodeName(full).constData(), &old) == 0)
        ::chmod(QFile::encodeName(tempPath).constData(), old.st_mode & 07777);
    else
        ::chmod(QFile::encodeName(tempPath).constData(), 0644);

    // A fresh generation marks this file, so a later writeChanges can tell it apart from a file
    // rewritten by someone else.
    const int64_t generation = newGeneration();
    try {
        SqliteDb db;
        if (db.open(tempPath, SQLITE_OPEN_READWRITE) != SQLITE_OK)
            err.cannotSave(db.errorText());
        hardenConnection(db);
        // The file is private until the rename, so no journal; it is synced before the rename.
        db.exec("PRAGMA journal_mode = OFF");
        db.exec("PRAGMA synchronous = OFF");
        if (db.exec("BEGIN") != SQLITE_OK)
            err.cannotSave(db.errorText());
        createSchema(db, schema, nextId, generation, err);
        SqliteStmt ins;
        if (ins.prepare(db.get(), insertSql(schema, "INSERT")) != SQLITE_OK)
            err.cannotSave(db.errorText());
        for (const SavedRecord &r : records) {
            // unpack yields the record bytes that bindRecord binds without copying.
            bindRecord(ins.get(), layout, RecordStore::unpack(r.packed), r.rank, err);
            if (ins.step() != SQLITE_DONE)
                err.cannotSave(db.errorText());
            // Bindings are not cleared, because every parameter is bound again for the next
            // record.
            sqlite3_reset(ins.get());
            rowWritten();
        }
        if (db.exec("COMMIT") != SQLITE_OK)
            err.cannotSave(db.errorText());
        db.close();
        commitStep("committed");

        const QByteArray tempName = QFile::encodeName(tempPath);
        // The data reaches the disk before the name points to it, so a crash never leaves a
        // half-written file under the real name.
        if (!syncPath(tempName, O_RDONLY))
            err.cannotSave(QString::fromLocal8Bit(std::strerror(errno)));
        commitStep("synced");
        // rename replaces the target in one step: readers see either the old whole file or the new
        // one.
        if (::rename(tempName.constData(), QFile::encodeName(full).constData()) != 0)
            err.cannotSave(QString::fromLocal8Bit(std::strerror(errno)));
        // After the rename the temporary name no longer exists, so nothing is left to remove.
        temp.setAutoRemove(false);
        commitStep("renamed");
        // Persists the rename itself; its result is ignored because the new file is already in
        // place.
        syncPath(QFile::encodeName(info.absolutePath()), O_RDONLY | O_DIRECTORY);
    } catch (...) {
        // On any failure the temporary file is deleted and the target is left as it was.
        temp.remove();
        throw;
    }

    FileStamp stamp{full, generation};
    // If the new file cannot be stat'ed, an empty stamp is returned.
    if (!statFile(full, stamp))
        return FileStamp{};
    return stamp;
}

// nullopt means the update in place was not attempted or was rolled back, and the caller should
// write the whole file; DbError is a real failure inside the transaction.
std::optional<FileStamp> TableFile::writeChanges(const QString &path, const TableSchema &schema,
                                                 const RecordLayout &layout, int32_t nextId,
                                                 const FileStamp &stamp,
                                                 const std::vector<SavedRecord> &changed,
                                                 const std::vector<int64_t> &deletedRanks)
{
    const QString full = absolute(path);
    FileStamp now{full, stamp.generation};
    // Any difference in path, size, modification time or inode means the file is not the one last
    // read or written.
    if (!stamp.isValid() || stamp.path != full || !statFile(full, now) || now.size != stamp.size
        || now.mtimeNs != stamp.mtimeNs || now.inode != stamp.inode)
        return std::nullopt;

    SqliteDb db;
    if (db.open(full, SQLITE_OPEN_READWRITE) != SQLITE_OK)
        return std::nullopt;
    hardenConnection(db);
    // Readers hold the file only briefly; one that stays makes us rewrite the file instead.
    sqlite3_busy_timeout(db.get(), 200);
    // DELETE mode uses a rollback journal, which read() replays if this save is interrupted; BEGIN
    // IMMEDIATE takes the write lock at once.
    if (db.exec("PRAGMA journal_mode = DELETE") != SQLITE_OK || db.exec("BEGIN IMMEDIATE") != SQLITE_OK)
        return std::nullopt;

    const int64_t generation = newGeneration();
    try {
        const FileError err(full);
        // A matching stat stamp with a different generation still means another writer replaced
        // the contents.
        if (metaValue(db, "generation", err) != stamp.generation) {
            db.exec("ROLLBACK");
            return std::nullopt;
        }
        SqliteStmt del;
        if (del.prepare(db.get(), QStringLiteral("DELETE FROM records WHERE qb_order = ?1")) != SQLITE_OK)
            err.cannotSave(db.errorText());
        // Deletions come first; the rank is the qb_order key, so INSERT OR REPLACE then overwrites
        // a changed record's row or adds a new one.
        for (int64_t rank : deletedRanks) {
            sqlite3_bind_int64(del.get(), 1, rank);
            if (del.step() != SQLITE_DONE)
                err.cannotSave(db.errorText());
            sqlite3_reset(del.get());
            rowWritten();
        }
        SqliteStmt put;
        if (put.prepare(db.get(), insertSql(schema, "INSERT OR REPLACE")) != SQLITE_OK)
            err.cannotSave(db.errorText());
        for (const SavedRecord &r : changed) {
            bindRecord(put.get(), layout, RecordStore::unpack(r.packed), r.rank, err);
            if (put.step() != SQLITE_DONE)
                err.cannotSave(db.errorText());
            sqlite3_reset(put.get());
            rowWritten();
        }
        SqliteStmt meta;
        // One UPDATE sets both keys: next_id gets ?1 and generation gets ?2.
        if (meta.prepare(db.get(), QStringLiteral("UPDATE qb_meta SET value = CASE key WHEN 'next_id' THEN ?1"
                                                  " ELSE ?2 END WHERE key IN ('next_id', 'generation')"))
            != SQLITE_OK)
            err.cannotSave(db.errorText());
        sqlite3_bind_int(meta.get(), 1, nextId);
        sqlite3_bind_int64(meta.get(), 2, generation);
        if (meta.step() != SQLITE_DONE)
            err.cannotSave(db.errorText());
        commitStep("committing");
        // A failed commit rolls back and returns nullopt, so the caller falls back to a whole
        // write.
        if (db.exec("COMMIT") != SQLITE_OK) {
            db.exec("ROLLBACK");
            return std::nullopt;
        }
        commitStep("committed");
    } catch (const DbError &) {
        db.exec("ROLLBACK");
        throw;
    }
    db.close();
    FileStamp after{full, generation};
    // The new stamp carries the new generation, so the next update in place checks against this
    // write.
    if (!statFile(full, after))
        return FileStamp{};
    return after;
}

} // namespace qb::db
