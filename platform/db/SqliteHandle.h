/*
 * Owns one SQLite connection and one prepared statement. Copying is deleted, so each handle is
 * released once, by its destructor. SqliteDb::open closes any earlier connection and
 * SqliteStmt::prepare finalizes any earlier statement, so both objects can be reused. get() hands
 * out the raw handle for direct sqlite3_* calls, but the wrapper keeps ownership.
 */
#pragma once

#include <QString>
#include <sqlite3.h>
#include <utility>

namespace qb::db {

// Owning wrappers around a SQLite connection and a prepared statement.
class SqliteDb {
public:
    SqliteDb() = default;
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;
    ~SqliteDb() { close(); }

    int open(const QString &path, int flags);
    void close();
    sqlite3 *get() const { return m_db; }
    QString errorText() const;
    // Runs SQL without results; returns the SQLite result code.
    int exec(const char *sql);

private:
    sqlite3 *m_db = nullptr;
};

class SqliteStmt {
public:
    SqliteStmt() = default;
    SqliteStmt(const SqliteStmt &) = delete;
    SqliteStmt &operator=(const SqliteStmt &) = delete;
    ~SqliteStmt() { sqlite3_finalize(m_stmt); }

    int prepare(sqlite3 *db, const QString &sql);
    sqlite3_stmt *get() const { return m_stmt; }
    int step() { return sqlite3_step(m_stmt); }
    // Bindings are cleared as well, so a reused statement starts with every parameter NULL instead
    // of holding the previous row's values.
    void reset()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

inline int SqliteDb::open(const QString &path, int flags)
{
    // Reopening closes any earlier connection first, so it is never leaked.
    close();
    // A connection never leaves the thread that opened it: no per-call locking.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Extended result codes are switched on only after a successful open; callers that want the
    // primary code mask with 0xff.
    if (rc == SQLITE_OK)
        sqlite3_extended_result_codes(m_db, 1);
    return rc;
}

inline void SqliteDb::close()
{
    // sqlite3_close_v2 defers the real close until outstanding statements are finalized.
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

inline QString SqliteDb::errorText() const
{
    // A null handle yields a fixed text in place of a connection message.
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
}

inline int SqliteDb::exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

inline int SqliteStmt::prepare(sqlite3 *db, const QString &sql)
{
    // Finalizing a null statement is a no-op, so the first prepare needs no special case.
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    const QByteArray u = sql.toUtf8();
    // The byte length is passed so SQLite does not scan for the terminator.
    return sqlite3_prepare_v2(db, u.constData(), int(u.size()), &m_stmt, nullptr);
}

} // namespace qb::db
