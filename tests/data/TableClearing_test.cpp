/*
 * Checks clearTables, which empties the chosen tables and writes each one's file before going to
 * the next. It works in file order, whatever order the tables were given in. An optional callback
 * runs after each file is written. At the first table whose file cannot be written it stops,
 * reports that table in result.failure, and leaves the chosen tables after it as they were. Tables
 * not chosen keep their records and any edit in progress.
 */
#include "DataStoreFixture.h"

#include "data/TableClearing.h"

#include <QDir>
#include <QFile>

using qb::DataStore;

namespace {

// Appends and posts count empty records.
void addRecords(qb::Table &t, int count)
{
    for (int n = 0; n < count; ++n) {
        t.append();
        t.post();
    }
}

// Reads the file into a separate DataStore, so the count is what is on disk.
int recordsInFile(const QString &installDir, DataStore::TableId id)
{
    DataStore reread;
    reread.load(id, installDir);
    return reread.table(id).recordCount();
}

} // namespace

TEST_F(DataStoreFixture, ClearingWritesEachChosenTableEmptyAtOnceAndLeavesTheOthers)
{
    for (DataStore::TableId id : DataStore::FileOrder)
        addRecords(store.table(id), 2);
    // Every file now holds two records, so an emptied file can be told apart.
    ASSERT_TRUE(store.saveAll(installDir).isEmpty());
    // A record still being typed goes with the rest.
    qb::Table &schedule = store.scheduleTable();
    // An unposted schedule record is pending in a table that will be cleared.
    schedule.append();
    schedule.setValue(u"SUBJECT", QStringLiteral("pending"));
    store.callsTable().append();   // pending in a table that is not cleared

    QList<DataStore::TableId> written;
    // Asked for as Schedule then Contacts; clearing runs in file order, which puts Contacts first.
    const qb::TableClearingResult result = qb::clearTables(
        store, installDir, {DataStore::Schedule, DataStore::Contacts},
        [&](DataStore::TableId id) {
            // Records the order of the callbacks, which matches the cleared list.
            written.append(id);
            // Each file is written before the next table is touched.
            EXPECT_EQ(recordsInFile(installDir, id), 0);
        });
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.cleared, (QList<DataStore::TableId>{DataStore::Contacts, DataStore::Schedule}));
    EXPECT_EQ(written, result.cleared);
    EXPECT_EQ(store.contactsTable().recordCount(), 0);
    // The pending schedule record is discarded too: no records, no edit state and no changes left.
    EXPECT_EQ(schedule.recordCount(), 0);
    EXPECT_FALSE(schedule.isEditing());
    EXPECT_FALSE(schedule.hasChanges());
    for (DataStore::TableId id : {DataStore::Notes, DataStore::ToDo, DataStore::Calls, DataStore::Mail})
        EXPECT_EQ(recordsInFile(installDir, id), 2);
    // The calls table, not chosen, keeps its two records and its append.
    EXPECT_EQ(store.callsTable().recordCount(), 2);
    EXPECT_TRUE(store.callsTable().isEditing());

    // The counter goes on: a new record never takes an id the file had before.
    qb::Table &contacts = store.contactsTable();
    contacts.append();
    // Ids 1 and 2 were used before clearing, so the new record must get a larger one.
    EXPECT_GT(contacts.value(u"ID").toInt(), 2);
    contacts.cancel();
}

TEST_F(DataStoreFixture, AFileThatCannotBeWrittenStopsTheClearingThere)
{
    for (DataStore::TableId id : DataStore::FileOrder)
        addRecords(store.table(id), 3);
    ASSERT_TRUE(store.saveAll(installDir).isEmpty());
    const QString todoFile = DataStore::filePath(installDir, DataStore::ToDo);
    ASSERT_TRUE(qbtest::blockFile(todoFile));

    const qb::TableClearingResult result = qb::clearTables(
        store, installDir, {DataStore::Notes, DataStore::ToDo, DataStore::Schedule});
    EXPECT_EQ(result.cleared, (QList<DataStore::TableId>{DataStore::Notes}));
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->table, DataStore::ToDo);
    EXPECT_FALSE(result.failure->error.isEmpty());
    EXPECT_EQ(store.scheduleTable().recordCount(), 3);
    EXPECT_EQ(recordsInFile(installDir, DataStore::Schedule), 3);
    // The emptied table is still to be written.
    EXPECT_EQ(store.toDoTable().recordCount(), 0);
    // The emptied to-do table still needs saving, so a later save can write it once the path is
    // clear.
    EXPECT_TRUE(store.toDoTable().needsSave());
    ASSERT_TRUE(qbtest::unblockFile(todoFile));
    store.save(DataStore::ToDo, installDir);
    EXPECT_EQ(recordsInFile(installDir, DataStore::ToDo), 0);
}
