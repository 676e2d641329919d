/*
 * Tests the save that is split into steps: prepareSave captures what has been posted so far, run
 * writes it to the file, and finishSave hands the outcome back to the table, which only then
 * settles needsSave. The tests cover edits made while a save is running, an in-place save that
 * falls back to writing the whole file, a half-written update being rolled back, loading and
 * emptying that first wait for a pending save, copies written to another path, and dates that
 * cannot be stored. Each test gets a scratch directory, and the row-written hook is cleared after
 * each test.
 */
#include "TableTestSupport.h"

#include "platform/db/DbError.h"
#include "platform/db/TableFile.h"
#include "platform/db/TableSave.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace qb;

namespace {

// Loads the file into a fresh table, so the names show what is on disk rather than what the table
// holds in memory.
QStringList namesIn(const QString &path)
{
    Table t(dbtest::everyTypeSchema());
    t.loadFromFile(path);
    return dbtest::viewNames(t);
}

class TableSaves : public ::testing::Test {
protected:
    void SetUp() override { dir = qbtest::makeScratchDir(QStringLiteral("saves")); }
    // Clears the hook so that a hook left behind by a test that stops early cannot throw into the
    // tests that follow.
    void TearDown() override { db::TableFile::setRowWrittenHook({}); }
    QString path() const { return QDir(dir).filePath(QStringLiteral("table.dat")); }

    // Runs a prepared save on a thread of its own, as the program does.
    static void runElsewhere(TableSave &save)
    {
        // Joins at once: the write happens on another thread, but its outcome is settled before
        // the test calls finishSave.
        std::thread writer([&save] { save.run(); });
        writer.join();
    }

    QString dir;
};

TEST_F(TableSaves, ASaveWritesWhatWasPostedWhenItWasPreparedAndLaterEditsWaitForTheNext)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a", "b", "c"});
    t.saveToFile(path());
    EXPECT_FALSE(t.needsSave());

    t.moveTo(1);
    t.setValue(u"NAME", QStringLiteral("b1"));
    t.post();
    t.last();
    t.remove(); // c
    EXPECT_TRUE(t.needsSave());
    // The table was already saved to this path, so the prepared save updates the file in place.
    const std::shared_ptr<TableSave> save = t.prepareSave(path());
    EXPECT_FALSE(save->writesWholeFile());
    EXPECT_TRUE(t.isSaving());

    // Edits go on while the file is written: the record the save holds is changed and then
    // deleted, and a record is being typed.
    t.moveTo(1);
    t.setValue(u"NAME", QStringLiteral("b2"));
    t.post();
    t.remove();
    t.first();
    t.setValue(u"NAME", QStringLiteral("a2"));
    t.post();
    t.append();
    t.setValue(u"NAME", QStringLiteral("typing"));

    runElsewhere(*save);
    // The file gets a and b1, the posted state at prepare time; the later edits stay pending, so
    // needsSave is still true.
    t.finishSave(*save);
    EXPECT_EQ(save->outcome(), TableSave::Outcome::Written);
    EXPECT_EQ(namesIn(path()), (QStringList{u"a"_s, u"b1"_s}));
    EXPECT_TRUE(t.needsSave());
    EXPECT_EQ(t.state(), TableState::Insert); // the record being typed was left alone

    // Dropping the half-typed record means the next save captures only the surviving a2.
    t.cancel();
    const std::shared_ptr<TableSave> next = t.prepareSave(path());
    next->run();
    t.finishSave(*next);
    EXPECT_EQ(namesIn(path()), (QStringList{u"a2"_s}));
    EXPECT_FALSE(t.needsSave());
}

TEST_F(TableSaves, AFailedSaveKeepsEveryChangeForTheNextOne)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a", "b", "c"});
    t.saveToFile(path());
    t.first();
    t.remove();
    dbtest::addNames(t, {"d"});

    // A directory where the file was: the file changed under us, and no whole file fits.
    ASSERT_TRUE(qbtest::blockFile(path()));
    // The in-place save finds the file changed and reports NeedsWholeFile instead of writing.
    const std::shared_ptr<TableSave> inPlace = t.prepareSave(path());
    runElsewhere(*inPlace);
    t.finishSave(*inPlace);
    EXPECT_EQ(inPlace->outcome(), TableSave::Outcome::NeedsWholeFile);
    EXPECT_TRUE(inPlace->fileChanged());

    // The previous outcome makes this save write the whole file without being asked, and the
    // blocked path then makes it fail.
    const std::shared_ptr<TableSave> whole = t.prepareSave(path());
    EXPECT_TRUE(whole->writesWholeFile());
    runElsewhere(*whole);
    t.finishSave(*whole);
    EXPECT_EQ(whole->outcome(), TableSave::Outcome::Failed);
    EXPECT_TRUE(whole->error().contains(path())) << whole->error().toStdString();
    EXPECT_TRUE(t.needsSave());
    // A direct save fails the same way, yet the table still holds b, c and d unchanged.
    EXPECT_THROW(t.saveToFile(path()), DbError);
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"b"_s, u"c"_s, u"d"_s}));

    ASSERT_TRUE(qbtest::unblockFile(path()));
    t.saveToFile(path());
    EXPECT_EQ(namesIn(path()), (QStringList{u"b"_s, u"c"_s, u"d"_s}));
    EXPECT_FALSE(t.needsSave());
}

TEST_F(TableSaves, AnUpdateThatFailsHalfWayIsRolledBackAndTheDeletionsAreNotForgotten)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a", "b", "c", "d"});
    t.saveToFile(path());
    t.first();
    t.remove(); // a
    t.first();
    t.setValue(u"NAME", QStringLiteral("b1"));
    t.post();

    int rows = 0;
    // Throws on the second row written, so the in-place update fails partway through.
    db::TableFile::setRowWrittenHook([&rows] {
        if (++rows == 2)
            throw DbError(QStringLiteral("disk full"));
    });
    const std::shared_ptr<TableSave> save = t.prepareSave(path());
    save->run();
    t.finishSave(*save);
    db::TableFile::setRowWrittenHook({});
    // The outcome is NeedsWholeFile, but the file was not changed and still holds all four names,
    // so the rows already written were undone.
    EXPECT_EQ(save->outcome(), TableSave::Outcome::NeedsWholeFile);
    EXPECT_FALSE(save->fileChanged());
    EXPECT_EQ(namesIn(path()), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));

    // The next save still updates the file in place, deletion included.
    const std::shared_ptr<TableSave> again = t.prepareSave(path());
    // The failed attempt left the table's bookkeeping as it was, so the deletion of a is still
    // applied in place.
    EXPECT_FALSE(again->writesWholeFile());
    again->run();
    t.finishSave(*again);
    EXPECT_EQ(again->outcome(), TableSave::Outcome::Written);
    EXPECT_EQ(namesIn(path()), (QStringList{u"b1"_s, u"c"_s, u"d"_s}));
}

TEST_F(TableSaves, ATableWaitsForItsSaveBeforeItLoadsEmptiesOrGoes)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a", "b"});
    t.saveToFile(path());
    dbtest::addNames(t, {"c"});
    std::shared_ptr<TableSave> save = t.prepareSave(path());
    t.loadFromFile(path()); // runs the save first, then reads what it wrote
    EXPECT_TRUE(save->isDone());
    EXPECT_FALSE(t.isSaving());
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"a"_s, u"b"_s, u"c"_s}));

    save = t.prepareSave(path());
    // Emptying also waits for the pending save; the empty table then differs from the file, so it
    // needs saving.
    t.emptyTable();
    EXPECT_TRUE(save->isDone());
    EXPECT_TRUE(t.needsSave());
    t.saveToFile(path());
    EXPECT_TRUE(namesIn(path()).isEmpty());
}

TEST_F(TableSaves, ACopyElsewhereLeavesTheTablesOwnFileAndBookkeepingAlone)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a"});
    t.saveToFile(path());
    dbtest::addNames(t, {"b"});
    const QString copy = QDir(dir).filePath(QStringLiteral("copy.dat"));
    // Writes every record to another path but does not clear needsSave or change which file the
    // table saves to.
    t.saveCopyToFile(copy);
    EXPECT_EQ(namesIn(copy), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(namesIn(path()), QStringList{u"a"_s});
    EXPECT_TRUE(t.needsSave());
    const std::shared_ptr<TableSave> save = t.prepareSave(path());
    EXPECT_FALSE(save->writesWholeFile()); // still the table's own file, updated in place
    save->run();
    t.finishSave(*save);
    EXPECT_EQ(namesIn(path()), (QStringList{u"a"_s, u"b"_s}));
}

TEST_F(TableSaves, ADateOutsideTheYearsOneToNineThousandNineHundredNinetyNineIsRefused)
{
    Table t(dbtest::everyTypeSchema());
    t.append();
    // One year above 9999 and one below 1 are each refused by setValue with a DbError.
    for (const QDate &date : {QDate(10000, 1, 1), QDate(-1, 12, 31)}) {
        try {
            t.setValue(u"DATE", date);
            FAIL() << "accepted " << date.toString(Qt::ISODate).toStdString();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("outside the years 1 to 9999"))) << e.message().toStdString();
        }
    }
    // The last day of year 9999 is accepted and saved.
    t.setValue(u"DATE", QDate(9999, 12, 31));
    t.post();
    t.saveToFile(path());

    // A record that slipped past anyway is never written: the file stays as it was.
    const QByteArray before = qbtest::fileBytes(path());
    // Bypasses setValue by encoding a year-12000 date straight into a record store, then writes
    // that store with writeWhole.
    const TableSchema schema = dbtest::everyTypeSchema();
    const db::RecordLayout layout(schema.fields);
    db::RecordStore store;
    std::vector<QVariant> values(size_t(schema.fields.size()));
    values[0] = 1;
    values[4] = QDate(12000, 1, 1);
    store.append(layout.encode(values));
    EXPECT_THROW(db::TableFile::writeWhole(path(), schema, layout, db::TableFile::allRecords(store), 2), DbError);
    // The file is byte for byte as before, and no other file, hidden ones included, is left in the
    // directory.
    EXPECT_EQ(qbtest::fileBytes(path()), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{u"table.dat"_s});
}

} // namespace
