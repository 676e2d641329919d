/*
 * Saves tables to files and loads them back, checking that every field type, NULL and blob
 * survives, that the ID counter persists, and that damaged, foreign or hand-edited files are
 * refused with an error naming the absolute path. Failed loads and saves must leave both the
 * in-memory table and the files on disk as they were. Saves are interrupted through
 * db::TableFile's row-written hook, either by throwing or by ending a forked child process. The
 * tests then check that the old file still loads. Other cases cover in-place saves of small edits,
 * concurrent readers, read-only access and row keys at the ends of their 64-bit range.
 */
#include "TableTestSupport.h"

#include "data/TableSchemas.h"
#include "platform/db/TableFile.h"
#include "support/FileEvents.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace qb;

namespace {

using Rows = QList<QVariantList>;

// Every record in natural order, every field, regardless of index and filter.
Rows contentsOf(Table &t)
{
    // The index and filter are saved and cleared so rows come out in natural order and include
    // filtered-out records, then restored so the caller's view is unchanged.
    const QString index = t.indexName();
    const bool filtered = t.filtered();
    t.setIndexName(QString());
    t.setFiltered(false);
    Rows rows;
    for (int r = 0; r < t.recordCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < t.fieldCount(); ++f)
            row << t.valueAt(r, f);
        rows << row;
    }
    t.setFiltered(filtered);
    t.setIndexName(index);
    return rows;
}

// Uses a fresh Table, so loading never disturbs the caller's table and each comparison reads back
// only what is on disk.
Rows loaded(const QString &path, const TableSchema &schema = dbtest::everyTypeSchema())
{
    Table t(schema);
    t.loadFromFile(path);
    return contentsOf(t);
}

// Fills four records that hit edge cases: ordinary values, a record of all NULLs, the minimum ends
// of the integer and date ranges, and the maximum ends with a 70000-byte blob.
void fillEveryType(Table &t)
{
    // The explicit length of 12 keeps the embedded zero bytes, which a plain C-string constructor
    // would cut off at the first one.
    const QByteArray withZeros("{\\rtf1\0x\0\0y}", 12);
    struct Row {
        QVariant num, small, flag, date, time, name, rich, body;
    };
    const Row rows[] = {
        {42, -7, true, QDate(2000, 3, 5), QTime(23, 59, 58), QStringLiteral("Zoë €"), withZeros,
         QByteArray("plain\ntext")},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {INT32_MIN, 32767, false, QDate(1, 1, 1), QTime(0, 0, 0, 5), QStringLiteral("ten chars!"),
         QByteArray(1, '\0'), QByteArray("\xff\xfe", 2)},
        {INT32_MAX, -32768, QVariant(), QDate(9999, 12, 31), QTime(12, 0), QStringLiteral("Ёлка"), QVariant(),
         QByteArray(70000, 'x')},
    };
    for (const Row &r : rows) {
        t.append();
        // values[f - 1] feeds field f, so field 0 (ID) is skipped and left for the table to
        // assign, as the ID checks in later tests expect.
        const QVariant values[] = {r.num, r.small, r.flag, r.date, r.time, r.name, r.rich, r.body};
        for (int f = 1; f < t.fieldCount(); ++f)
            t.setValue(f, values[f - 1]);
        t.post();
    }
}

// Each test gets its own scratch folder, and TearDown clears the static row-written hook so a
// failing test cannot leave it set for the next one.
class TableFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = qbtest::makeScratchDir(QStringLiteral("tables")); }
    void TearDown() override { db::TableFile::setRowWrittenHook({}); }
    QString path(const char *name = "table.dat") const { return QDir(dir).filePath(QString::fromLatin1(name)); }

    QString dir;
};

TEST_F(TableFiles, RoundTripKeepsEveryFieldTypeNullAndBlob)
{
    Table t(dbtest::everyTypeSchema());
    fillEveryType(t);
    t.first();
    t.next();
    // contentsOf reads natural order, and the assertion below expects this record fifth (index 4),
    // after all four from fillEveryType.
    t.insert(); // inserted in the middle, posted at the end
    t.setValue(u"NAME", QStringLiteral("middle"));
    t.post();
    t.saveToFile(path());
    EXPECT_FALSE(t.hasChanges());

    const Rows expected = contentsOf(t);
    const Rows actual = loaded(path());
    // The four records from fillEveryType plus the inserted one; field 6 is NAME, 1 NUM, 3 FLAG
    // and 7 RICH, as in fillEveryType's order.
    ASSERT_EQ(actual.size(), 5);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(actual[0][7].toByteArray().size(), 12); // blob with zero bytes kept whole
    EXPECT_EQ(actual[4][6], QVariant(QStringLiteral("middle")));
    EXPECT_FALSE(actual[1][1].isValid()); // NULL integer stays NULL
    EXPECT_FALSE(actual[1][3].isValid()); // and a NULL boolean too
    EXPECT_EQ(actual[4][3], QVariant(false)); // the boolean default was stored
}

TEST_F(TableFiles, RealSchemasRoundTrip)
{
    // Every String field gets its own name as its value, and a second, empty record tests defaults
    // and NULLs in each real schema; the schema name is printed on failure.
    for (const auto &make : {schemas::contacts, schemas::notes, schemas::toDo, schemas::schedule, schemas::calls,
                             schemas::mail}) {
        Table t(make());
        t.append();
        for (int f = 1; f < t.fieldCount(); ++f) {
            if (t.field(f).type == FieldType::String)
                t.setValue(f, t.field(f).name);
        }
        t.post();
        t.append();
        t.post();
        const QString p = path("real.dat");
        t.saveToFile(p);
        EXPECT_EQ(loaded(p, make()), contentsOf(t)) << make().name.toStdString();
    }
}

// The counter must be stored in the file and not taken from the highest surviving ID: after IDs
// 1..4, records 4 and 3 are removed, yet the next ID after reloading is 5, not 3.
TEST_F(TableFiles, NewIdsStayAboveEveryIdEverAssigned)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a", "b", "c", "d"}); // IDs 1..4
    t.last();
    t.remove();
    t.last();
    t.remove(); // the highest IDs are gone
    t.saveToFile(path());

    Table again(dbtest::everyTypeSchema());
    again.loadFromFile(path());
    dbtest::addNames(again, {"e"});
    again.last();
    EXPECT_EQ(again.value(u"ID"), QVariant(5));
}

// A saved table with no records still carries the counter, so the first append after loading gets
// ID 1.
TEST_F(TableFiles, AnEmptyTableFileStartsCountingAtOne)
{
    Table t(schemas::toDo());
    t.saveToFile(path());
    Table again(schemas::toDo());
    again.loadFromFile(path());
    EXPECT_TRUE(again.isEmpty());
    again.append();
    EXPECT_EQ(again.value(u"ID"), QVariant(1));
}

TEST_F(TableFiles, MissingFileNamesTheFullPath)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"kept"});
    // A relative path is passed in, and the error message must give the absolute path that
    // QFileInfo resolves.
    const QString relative = QDir::current().relativeFilePath(path("missing.dat"));
    try {
        t.loadFromFile(relative);
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot open file ") + QFileInfo(path("missing.dat")).absoluteFilePath());
    }
    // The failed load must leave the earlier record in place.
    EXPECT_EQ(dbtest::viewNames(t), QStringList{u"kept"_s});
}

// make receives the good file and the target path (already a copy of it) and damages the target in
// its own way.
struct BadFile {
    const char *name;
    std::function<void(const QString &goodFile, const QString &target)> make;
};

// Lets gtest print the case by its name rather than as raw bytes.
void PrintTo(const BadFile &c, std::ostream *os) { *os << c.name; }

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // An unreadable file yields an empty array instead of a failure, which the "Empty" case below
    // also writes on purpose.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Edits a table file directly through sqlite3, outside the code under test, and reports sqlite's
// error text on failure.
void runSql(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

class DamagedFiles : public TableFiles, public ::testing::WithParamInterface<BadFile> {};

// Each damaged file must raise DbError naming its absolute path, and must leave the loading table
// with its one record in Browse state.
TEST_P(DamagedFiles, RaiseANamedErrorAndLeaveTheTableAlone)
{
    const QString good = path("good.dat");
    {
        // Built in its own scope so the source table is destroyed before the copy is damaged.
        Table source(dbtest::everyTypeSchema());
        fillEveryType(source);
        source.saveToFile(good);
    }
    const QString bad = path("bad.dat");
    QFile::copy(good, bad);
    GetParam().make(good, bad);

    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"kept"});
    try {
        t.loadFromFile(bad);
        FAIL() << "loaded a bad file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QFileInfo(bad).absoluteFilePath())) << e.message().toStdString();
    }
    EXPECT_EQ(dbtest::viewNames(t), QStringList{u"kept"_s});
    EXPECT_EQ(t.state(), TableState::Browse);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFiles,
    ::testing::Values(
        BadFile{"Garbage", [](auto &, auto &bad) { writeBytes(bad, QByteArray(5000, 'G')); }},
        BadFile{"Empty", [](auto &, auto &bad) { writeBytes(bad, QByteArray()); }},
        BadFile{"Truncated", [](auto &good, auto &bad) { writeBytes(bad, readBytes(good).left(5000)); }},
        BadFile{"ScrambledPages",
                [](auto &good, auto &bad) {
                    // Leaves the first 4096 bytes as they are and flips the bits of every seventh
                    // byte after them.
                    QByteArray b = readBytes(good);
                    for (qsizetype i = 4096; i < b.size(); i += 7)
                        b[i] = char(b[i] ^ 0x5a);
                    writeBytes(bad, b);
                }},
        BadFile{"ForeignSqlite",
                [](auto &, auto &bad) {
                    QFile::remove(bad);
                    // The file is removed first so sqlite3 creates a new database holding only an
                    // unrelated table.
                    runSql(bad, "CREATE TABLE t(x); INSERT INTO t VALUES(1);");
                }},
        BadFile{"RenamedField", [](auto &, auto &bad) { runSql(bad, "UPDATE qb_fields SET name='OTHER' WHERE pos=7"); }},
        BadFile{"OtherType", [](auto &, auto &bad) { runSql(bad, "UPDATE qb_fields SET type='Integer' WHERE pos=7"); }},
        BadFile{"SwappedOrder",
                [](auto &, auto &bad) {
                    // Uses pos=100 as a spare slot so positions 2 and 3 can swap without two rows
                    // holding the same pos.
                    runSql(bad, "UPDATE qb_fields SET pos=100 WHERE pos=2; UPDATE qb_fields SET pos=2 WHERE pos=3;"
                                "UPDATE qb_fields SET pos=3 WHERE pos=100");
                }},
        BadFile{"ExtraField", [](auto &, auto &bad) { runSql(bad, "INSERT INTO qb_fields VALUES(10,'MORE','Text',0)"); }},
        BadFile{"BadDate", [](auto &, auto &bad) { runSql(bad, "UPDATE records SET \"DATE\"='5 March'"); }},
        BadFile{"TextInNumber", [](auto &, auto &bad) { runSql(bad, "UPDATE records SET NUM='many'"); }},
        BadFile{"SmallIntOutOfRange", [](auto &, auto &bad) { runSql(bad, "UPDATE records SET SMALL=70000"); }},
        BadFile{"NullId", [](auto &, auto &bad) { runSql(bad, "UPDATE records SET ID=NULL"); }},
        BadFile{"NewerFormat", [](auto &, auto &bad) { runSql(bad, "PRAGMA user_version=99"); }},
        BadFile{"NoCounter", [](auto &, auto &bad) { runSql(bad, "DELETE FROM qb_meta"); }},
        // Hand edits in sqlite3 that a reader must not half-trust.
        BadFile{"RanksNotAKey",
                [](auto &, auto &bad) {
                    // Rebuilds records with qb_order as a plain column and gives every row the
                    // same value 7, so ranks are neither unique nor a key.
                    runSql(bad, "CREATE TABLE r2(ID INTEGER, NUM INTEGER, SMALL INTEGER, FLAG BOOLEAN, \"DATE\" DATE,"
                                " \"TIME\" TIME, NAME TEXT, RICH BLOB, BODY BLOB, qb_order INTEGER);"
                                "INSERT INTO r2 SELECT * FROM records; UPDATE r2 SET qb_order = 7;"
                                "DROP TABLE records; ALTER TABLE r2 RENAME TO records;");
                }},
        BadFile{"RanksAsText",
                [](auto &, auto &bad) {
                    // qb_order becomes a text key, 'k' followed by 10 minus the ID, so the key is
                    // unique but no longer an integer.
                    runSql(bad, "CREATE TABLE r2(ID INTEGER, NUM INTEGER, SMALL INTEGER, FLAG BOOLEAN, \"DATE\" DATE,"
                                " \"TIME\" TIME, NAME TEXT, RICH BLOB, BODY BLOB, qb_order TEXT PRIMARY KEY);"
                                "INSERT INTO r2 SELECT ID, NUM, SMALL, FLAG, \"DATE\", \"TIME\", NAME, RICH, BODY,"
                                " 'k' || (10 - ID) FROM records;"
                                "DROP TABLE records; ALTER TABLE r2 RENAME TO records;");
                }},
        BadFile{"WithoutRowIds",
                [](auto &, auto &bad) {
                    // Same columns with an integer key, but stored WITHOUT ROWID.
                    runSql(bad, "CREATE TABLE r2(ID INTEGER, NUM INTEGER, SMALL INTEGER, FLAG BOOLEAN, \"DATE\" DATE,"
                                " \"TIME\" TIME, NAME TEXT, RICH BLOB, BODY BLOB, qb_order INTEGER PRIMARY KEY)"
                                " WITHOUT ROWID; INSERT INTO r2 SELECT * FROM records;"
                                "DROP TABLE records; ALTER TABLE r2 RENAME TO records;");
                }},
        BadFile{"RecordsAView",
                [](auto &, auto &bad) {
                    runSql(bad, "ALTER TABLE records RENAME TO r0; CREATE VIEW records AS SELECT * FROM r0;");
                }},
        BadFile{"EndlessView",
                [](auto &, auto &bad) {
                    // A recursive view with no stopping condition yields rows without end, so the
                    // reader must reject it rather than read it through.
                    runSql(bad, "DROP TABLE records; CREATE VIEW records(ID, NUM, SMALL, FLAG, \"DATE\", \"TIME\","
                                " NAME, RICH, BODY, qb_order) AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
                                " SELECT i + 1 FROM n) SELECT i, 0, 0, 0, NULL, NULL, 'x', NULL, NULL, i FROM n;");
                }},
        BadFile{"Trigger",
                [](auto &, auto &bad) {
                    // A trigger that would delete every record after any insert into records.
                    runSql(bad, "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records; END;");
                }}),
    [](const auto &info) { return std::string(info.param.name); });

// A notes file loaded into a calls table must throw, since the field lists differ.
TEST_F(TableFiles, AFileOfAnotherSchemaIsRefused)
{
    Table notes(schemas::notes());
    notes.append();
    notes.post();
    notes.saveToFile(path());
    Table calls(schemas::calls());
    EXPECT_THROW(calls.loadFromFile(path()), DbError);
}

struct UnwritablePlace {
    const char *name;
    // Makes `dir` so that no table file can be written at the returned path, even by root.
    std::function<QString(const QString &dir)> make;
};

void PrintTo(const UnwritablePlace &c, std::ostream *os) { *os << c.name; }

class UnwritablePlaces : public TableFiles, public ::testing::WithParamInterface<UnwritablePlace> {};

// After the failed save the table keeps its changes and records, the folder listing is the same as
// before, so no temporary file is left, and kept.txt is intact.
TEST_P(UnwritablePlaces, SaveRaisesAndKeepsTheTableAndWhatIsThere)
{
    const QString target = GetParam().make(dir);
    // Taken after make() so that only files created by the save itself would show up as a
    // difference.
    QStringList before = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a", "b"});
    EXPECT_THROW(t.saveToFile(target), DbError);
    EXPECT_TRUE(t.hasChanges());
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"a"_s, u"b"_s}));
    // Nothing was left behind, and what stood in the way is untouched.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // Both cases create in-the-way/kept.txt, so this check holds for each of them.
    EXPECT_EQ(readBytes(path("in-the-way/kept.txt")), QByteArray("kept"));
    // A save after the failure must still work at a good path.
    t.saveToFile(path()); // and it can still be saved elsewhere
    EXPECT_EQ(loaded(path()), contentsOf(t));
}

INSTANTIATE_TEST_SUITE_P(
    Places, UnwritablePlaces,
    ::testing::Values(
        // A path below a regular file cannot be created.
        UnwritablePlace{"BelowAPlainFile",
                        [](const QString &dir) {
                            QDir(dir).mkdir(QStringLiteral("in-the-way"));
                            writeBytes(dir + QStringLiteral("/in-the-way/kept.txt"), "kept");
                            // The target path then names a child of a regular file, so no
                            // directory can be made for it.
                            writeBytes(dir + QStringLiteral("/plainfile"), "x");
                            return dir + QStringLiteral("/plainfile/table.dat");
                        }},
        // A folder where the file goes: the new file is written beside it, and cannot replace it.
        UnwritablePlace{"AFolderInItsPlace",
                        [](const QString &dir) {
                            QDir(dir).mkdir(QStringLiteral("in-the-way"));
                            writeBytes(dir + QStringLiteral("/in-the-way/kept.txt"), "kept");
                            // The target is the non-empty folder itself, so the new file cannot
                            // replace it.
                            return dir + QStringLiteral("/in-the-way");
                        }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TableFiles, AFolderWhereTheFileShouldBeIsNotReadAndTheTableIsKept)
{
    // mkpath makes table.dat a folder with a subfolder in it, so the folder is not empty.
    ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("table.dat/inside")));
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"kept"});
    try {
        t.loadFromFile(path());
        FAIL() << "no error";
    } catch (const DbError &e) {
        // The path is already absolute here, so the message matches it exactly.
        EXPECT_EQ(e.message(), QStringLiteral("Cannot open file ") + path());
    }
    EXPECT_EQ(dbtest::viewNames(t), QStringList{u"kept"_s});
    // Loading must not remove or replace the folder.
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

// Files in the folder other than the table itself (temporary or journal files left behind).
QStringList strayFiles(const QString &dir)
{
    // QDir::Files leaves out folders; hidden files are included so leftover journal or temporary
    // files are caught.
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("table.dat"));
    return names;
}

// The parameter picks between an in-place save of a small edit and a whole-file save.
class InterruptedSave : public TableFiles, public ::testing::WithParamInterface<bool> {};

// true: a small edit (written into the file in place); false: a whole new file.
TEST_P(InterruptedSave, LeavesThePreviousFileWhole)
{
    const bool inPlace = GetParam();
    Table t(dbtest::everyTypeSchema());
    fillEveryType(t);
    t.saveToFile(path());
    const Rows before = contentsOf(t);
    if (inPlace) {
        t.first();
        t.setValue(u"NAME", QStringLiteral("changed"));
        t.next();
        t.remove();
    } else {
        // Saving to other.dat makes the next save to path() a whole new file, and adds three
        // records so there is more than one row to write.
        t.saveToFile(path("other.dat")); // this table now belongs to another file
        dbtest::addNames(t, {"x", "y", "z"});
    }

    int rows = 0;
    // Throws once the second row has been written, so the save fails after writing part of its
    // data.
    db::TableFile::setRowWrittenHook([&rows] {
        if (++rows >= 2)
            throw DbError(QStringLiteral("disk full"));
    });
    EXPECT_THROW(t.saveToFile(path()), DbError);
    db::TableFile::setRowWrittenHook({});
    // The file on disk must still hold the state from the first save, the table must keep its
    // unsaved changes, and no file but other.dat may be left.
    EXPECT_EQ(loaded(path()), before);
    EXPECT_TRUE(t.hasChanges());
    QStringList stray = strayFiles(dir);
    stray.removeAll(QStringLiteral("other.dat"));
    EXPECT_TRUE(stray.isEmpty()) << stray.join(u' ').toStdString();

    // The process dies in the middle of writing: nothing is cleaned up, the file is still good.
    const pid_t child = fork();
    // The child gets its own copy of t with its pending changes; _exit skips destructors and
    // cleanup, like a killed process would.
    ASSERT_GE(child, 0);
    if (child == 0) {
        int written = 0;
        // Ends the child with 0 at the second row; reaching _exit(1) below would mean the save
        // finished or failed before that row.
        db::TableFile::setRowWrittenHook([&written] {
            if (++written == 2)
                _exit(0);
        });
        try {
            t.saveToFile(path());
        } catch (...) {
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the save did not reach the second record";
    if (inPlace) {
        // Only the in-place save is expected to leave a "-journal" file behind.
        EXPECT_TRUE(QFile::exists(path() + QStringLiteral("-journal"))); // the interrupted transaction
    }
    // Loading must still give the previous contents even with the interrupted save's leftovers
    // present.
    EXPECT_EQ(loaded(path()), before);

    // And the table saves fine afterwards.
    t.saveToFile(path());
    EXPECT_EQ(loaded(path()), contentsOf(t));
}

INSTANTIATE_TEST_SUITE_P(Saves, InterruptedSave, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "InPlace" : "WholeFile"; });

// st is zero-initialised, so a failed stat yields inode 0.
ino_t inodeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

// Edits through an index, deletes, a mid-table insert and an append must produce the same file
// contents in place as a whole save, and must keep the file's inode.
TEST_F(TableFiles, SavingChangesInPlaceEqualsAWholeSave)
{
    Table t(dbtest::everyTypeSchema());
    fillEveryType(t);
    dbtest::addNames(t, {"p", "q", "r"});
    t.saveToFile(path());

    Table edited(dbtest::everyTypeSchema());
    edited.loadFromFile(path());
    const ino_t inode = inodeOf(path());
    // With BY_NAME current, findNearest positions the cursor on the record named "q" and then "r"
    // for the edits below.
    edited.setIndexName(QStringLiteral("BY_NAME"));
    edited.findNearest(QStringLiteral("q"));
    edited.setValue(u"NAME", QStringLiteral("a"));
    edited.setValue(u"RICH", QByteArray("new\0blob", 8));
    edited.post();
    edited.findNearest(QStringLiteral("r"));
    edited.remove();
    edited.setIndexName(QString());
    // Index cleared before moveTo so the insert goes at a natural-order position.
    edited.moveTo(2);
    edited.insert();
    edited.setValue(u"NAME", QStringLiteral("inserted"));
    edited.post();
    edited.append();
    edited.post();
    edited.first();
    edited.remove();
    edited.saveToFile(path());
    // The same inode means the file was updated rather than replaced by a new one.
    EXPECT_EQ(inodeOf(path()), inode) << "expected the changes to be written into the same file";

    edited.saveToFile(path("whole.dat"));
    const Rows inPlace = loaded(path());
    EXPECT_EQ(inPlace, loaded(path("whole.dat")));
    EXPECT_EQ(inPlace, contentsOf(edited));

    // The counter went into the file too.
    Table again(dbtest::everyTypeSchema());
    again.loadFromFile(path());
    again.append();
    // IDs 1..4 from fillEveryType, 5..7 for p, q and r, 8 for "inserted" and 9 for the appended
    // record, so the stored counter gives 10 even though records were removed.
    EXPECT_EQ(again.value(u"ID"), QVariant(10));

    // A second round of changes on the same file.
    edited.last();
    // A second in-place save on the file the first one just wrote.
    edited.setValue(u"NUM", 5);
    edited.post();
    edited.saveToFile(path());
    EXPECT_EQ(loaded(path()), contentsOf(edited));
}

// Another table rewrites the file in between, so mine's save must not apply only its own edits
// onto the changed file; the result must equal mine's full contents.
TEST_F(TableFiles, AFileChangedBehindTheTableIsRewrittenWhole)
{
    Table mine(dbtest::everyTypeSchema());
    dbtest::addNames(mine, {"a", "b", "c"});
    mine.saveToFile(path());

    Table other(dbtest::everyTypeSchema());
    other.loadFromFile(path());
    other.first();
    other.remove();
    dbtest::addNames(other, {"from other"});
    other.saveToFile(path());

    mine.last();
    mine.setValue(u"NAME", QStringLiteral("C"));
    mine.post();
    mine.saveToFile(path());
    EXPECT_EQ(loaded(path()), contentsOf(mine));

    // Replaced by a whole new file (another table's whole save) works the same way.
    Table third(dbtest::everyTypeSchema());
    dbtest::addNames(third, {"x"});
    third.saveToFile(path());
    // Here the file was replaced by a third table's whole save, and mine's save must still produce
    // exactly mine's records.
    mine.first();
    mine.remove();
    mine.saveToFile(path());
    EXPECT_EQ(loaded(path()), contentsOf(mine));
}

// A read-only sqlite3 connection keeps a SELECT open after its first row while the table saves;
// the save must not throw.
TEST_F(TableFiles, AReaderInTheMiddleOfReadingDoesNotStopTheWriter)
{
    Table writer(dbtest::everyTypeSchema());
    fillEveryType(writer);
    writer.saveToFile(path());
    const Rows before = contentsOf(writer);

    // Another program reads the file, read-only, and is halfway through.
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT NAME FROM records ORDER BY qb_order", -1, &st, nullptr), SQLITE_OK);
    // Stepping once leaves the statement in the middle of its result.
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);

    writer.first();
    writer.setValue(u"NAME", QStringLiteral("during"));
    writer.post();
    EXPECT_NO_THROW(writer.saveToFile(path()));

    int rest = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++rest;
    // fillEveryType made four rows and one was already read, so three more must follow; no more or
    // fewer rows means the reader saw a mix of old and new file.
    EXPECT_EQ(rest, int(before.size()) - 1); // the reader saw one consistent file
    sqlite3_finalize(st);
    sqlite3_close(reader);

    EXPECT_EQ(loaded(path()), contentsOf(writer));
}

// Loading must open the file only for reading: the file is made read-only, and the inotify events
// on the folder must show no write, create, move, delete or attribute change.
TEST_F(TableFiles, ReadersNeedNoWriteAccess)
{
    Table t(dbtest::everyTypeSchema());
    fillEveryType(t);
    t.saveToFile(path());
    // Keeps out a reader that wants to write, unless it runs as root; the kernel's report of
    // how the file was opened catches one either way.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    qbtest::FileEvents events(dir);
    ASSERT_TRUE(events.isWatching());
    EXPECT_EQ(loaded(path()), contentsOf(t));
    int readOpens = 0;
    for (const qbtest::FileEvents::Event &e : events.take()) {
        EXPECT_FALSE(e.mask & (IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_ATTRIB))
            << std::hex << e.mask << " on " << qPrintable(e.name);
        // Counts closes of table.dat opened without write access; at least one proves the load
        // really opened the file.
        readOpens += (e.mask & IN_CLOSE_NOWRITE) && e.name == QStringLiteral("table.dat");
    }
    EXPECT_GT(readOpens, 0);
    EXPECT_TRUE(strayFiles(dir).isEmpty());
}

// Loading replaces the table's records with the file's, drops the pending edit and its unsaved
// third record, puts the cursor on the first record and marks old bookmarks gone.
TEST_F(TableFiles, LoadingReplacesRecordsAndResetsTheCursor)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"one", "two"});
    t.saveToFile(path());
    dbtest::addNames(t, {"three"});
    const Bookmark bm = t.bookmark();
    t.last();
    t.setValue(u"NAME", QStringLiteral("pending"));
    t.loadFromFile(path()); // the pending edit is dropped
    EXPECT_EQ(t.state(), TableState::Browse);
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"one"_s, u"two"_s}));
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("one"));
    EXPECT_EQ(t.bookmarkStatus(bm), BookmarkStatus::Gone);
    EXPECT_FALSE(t.hasChanges());
}

} // namespace

namespace {

// The first two keys are INT64_MIN + 1 and INT64_MIN + 2, and "high" takes INT64_MAX, so there is
// no free key after "high" and one free key below "low".
TEST_F(TableFiles, NewRecordsFollowRowKeysAtTheEndOfTheRange)
{
    {
        Table t(dbtest::everyTypeSchema());
        dbtest::addNames(t, {"low", "mid", "high"});
        t.saveToFile(path());
    }
    // Row keys written by another tool, packed against the ends of their range.
    runSql(path(), "UPDATE records SET qb_order = -9223372036854775807 WHERE NAME='low';"
                   "UPDATE records SET qb_order = -9223372036854775806 WHERE NAME='mid';"
                   "UPDATE records SET qb_order = 9223372036854775807 WHERE NAME='high';");
    Table t(dbtest::everyTypeSchema());
    t.loadFromFile(path());
    // The hand-set keys decide the order of the loaded records.
    ASSERT_EQ(dbtest::viewNames(t), (QStringList{u"low"_s, u"mid"_s, u"high"_s}));
    t.first();
    t.insert();
    t.setValue(u"NAME", QStringLiteral("first"));
    t.post();
    t.moveTo(2);
    t.insert();
    t.setValue(u"NAME", QStringLiteral("between"));
    t.post();
    dbtest::addNames(t, {"last"});
    // All three new records are expected after "high", whether inserted at the top, between rows
    // or appended, both before and after saving.
    const QStringList expected{u"low"_s, u"mid"_s, u"high"_s, u"first"_s, u"between"_s, u"last"_s};
    EXPECT_EQ(dbtest::viewNames(t), expected);
    t.saveToFile(path());
    Table again(dbtest::everyTypeSchema());
    again.loadFromFile(path());
    EXPECT_EQ(dbtest::viewNames(again), expected);
}

} // namespace
