/*
 * Checks that AutoSave writes posted table changes to their files on its own, after the short
 * delays set in SetUp. Each test changes a table through the fixture's store and then polls the
 * file until the expected record count appears. It reads that count through a separate DataStore,
 * so only what reached the disk counts. settled() waits until no pass is planned or running, which
 * lets a test assert that something did not happen. The saved and failed signals are watched
 * through QSignalSpy.
 */
#include "DataStoreFixture.h"

#include "data/AutoSave.h"
#include "data/FolderFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using qb::AutoSave;
using qb::DataStore;

namespace {

// Loads just this table's file into a fresh DataStore on each call, so the count shows the file as
// it is now and not the store under test.
int recordsOnDisk(const QString &installDir, DataStore::TableId id)
{
    DataStore reread;
    reread.load(id, installDir);
    return reread.table(id).recordCount();
}

// Appends and posts one record; a given name goes to NAME when the table has that field
// (fieldIndex below 0 means it does not), otherwise to SUBJECT, as in the notes table.
void post(qb::Table &t, const QString &name = {})
{
    t.append();
    if (!name.isEmpty())
        t.setValue(t.fieldIndex(u"NAME") >= 0 ? u"NAME" : u"SUBJECT", name);
    t.post();
}

class AutoSaveFixture : public DataStoreFixture {
protected:
    void SetUp() override
    {
        DataStoreFixture::SetUp();
        // Created after the base SetUp has loaded every table from installDir, so the saver starts
        // from loaded tables.
        saver = std::make_unique<AutoSave>(store, installDir);
        saver->setDelays(5, 20);
    }
    // Destroys the saver explicitly, before the store it was built on goes away with the fixture.
    void TearDown() override { saver.reset(); }

    // Waits until the saver has nothing planned and nothing running.
    bool settled() const
    {
        // Both conditions are needed: a pass can be planned and not yet started, or running with
        // nothing more planned.
        return qbtest::waitUntil([&] { return !saver->isBusy() && !saver->isScheduled(); });
    }

    std::unique_ptr<AutoSave> saver;
};

} // namespace

TEST_F(AutoSaveFixture, APostedChangeReachesItsFileWithoutAnyoneSaving)
{
    // The spy is attached before the post so the first saved emission is counted.
    QSignalSpy saved(saver.get(), &AutoSave::saved);
    post(store.contactsTable(), QStringLiteral("Ada"));
    // No save call is made anywhere; the record can only reach the file through the saver.
    ASSERT_TRUE(qbtest::waitUntil([&] { return recordsOnDisk(installDir, DataStore::Contacts) == 1; }));
    EXPECT_TRUE(qbtest::waitUntil([&] { return saved.count() >= 1; }));
    // After the write the table no longer reports pending changes.
    EXPECT_FALSE(store.contactsTable().needsSave());

    // Deleting is a change too.
    store.contactsTable().first();
    // Removing the only record must also trigger a pass, taking the file's count from 1 back to 0.
    store.contactsTable().remove();
    EXPECT_TRUE(qbtest::waitUntil([&] { return recordsOnDisk(installDir, DataStore::Contacts) == 0; }));
}

TEST_F(AutoSaveFixture, ARecordStillBeingTypedIsNeitherPostedNorWritten)
{
    qb::Table &contacts = store.contactsTable();
    // Appended and filled but not posted, so the contacts table stays in Insert state.
    contacts.append();
    contacts.setValue(u"NAME", QStringLiteral("Half typed"));
    post(store.notesTable(), QStringLiteral("posted"));
    // Waiting for the posted note on disk proves that a pass ran while the contact was still being
    // typed.
    ASSERT_TRUE(qbtest::waitUntil([&] { return recordsOnDisk(installDir, DataStore::Notes) == 1; }));
    ASSERT_TRUE(settled());
    // The pass neither posted nor dropped the pending record, and its typed value is still there.
    EXPECT_EQ(contacts.state(), qb::TableState::Insert);
    EXPECT_EQ(contacts.value(u"NAME").toString(), QStringLiteral("Half typed"));
    EXPECT_EQ(recordsOnDisk(installDir, DataStore::Contacts), 0);

    contacts.post(); // once posted it follows
    EXPECT_TRUE(qbtest::waitUntil([&] { return recordsOnDisk(installDir, DataStore::Contacts) == 1; }));
}

TEST_F(AutoSaveFixture, AFolderFileIsWrittenWhenItsTextChangesAndOnlyThen)
{
    const QString path = qb::folderFilePath(installDir, QStringLiteral("notes.fld"));
    QByteArray text("All\r\n");
    // The callback captures text by reference, so a later assignment to text changes what the
    // saver reads on its next pass.
    saver->addFolderFile(path, [&text] { return text; });
    // Kept for comparison after a pass that has no folder change to write.
    const QByteArray before = qbtest::fileBytes(path);

    post(store.mailTable()); // a pass runs, the folders have not changed
    ASSERT_TRUE(qbtest::waitUntil([&] { return recordsOnDisk(installDir, DataStore::Mail) == 1; }));
    ASSERT_TRUE(settled());
    // A pass started by a table post leaves the folder file byte for byte as it was.
    EXPECT_EQ(qbtest::fileBytes(path), before);

    text = "All\r\n\tWork\r\n";
    // Changing the text alone is not seen by the saver; noteChange asks for a pass.
    saver->noteChange();
    EXPECT_TRUE(qbtest::waitUntil([&] { return qbtest::fileBytes(path) == text; }));
}

TEST_F(AutoSaveFixture, AFailureIsReportedOnceAndTheEditsAreWrittenAtTheNextChangeAfterIt)
{
    QSignalSpy failed(saver.get(), &AutoSave::failed);
    QSignalSpy saved(saver.get(), &AutoSave::saved);
    const QString todo = DataStore::filePath(installDir, DataStore::ToDo);
    // blockFile makes the to-do file impossible to write.
    ASSERT_TRUE(qbtest::blockFile(todo));

    post(store.toDoTable());
    ASSERT_TRUE(qbtest::waitUntil([&] { return failed.count() == 1; }));
    // The signal carries a string list with one entry per failed table, prefixed by the table's
    // display name.
    const QStringList problems = failed.at(0).at(0).toStringList();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("To-do list: "))) << problems[0].toStdString();

    // Failing again, with another table written in the same pass: not reported again.
    post(store.toDoTable());
    // The calls post lands in the same pass; its record on disk shows the pass ran without a
    // second failed emission.
    post(store.callsTable());
    ASSERT_TRUE(qbtest::waitUntil([&] { return recordsOnDisk(installDir, DataStore::Calls) == 1; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(failed.count(), 1);
    // The failed table's edits stay in memory, waiting for a later write.
    EXPECT_TRUE(store.toDoTable().needsSave());

    // Nothing is retried on its own; the next change writes what was kept.
    ASSERT_TRUE(qbtest::unblockFile(todo));
    // This post is to calls, not to-do; any new change makes the next pass write the kept to-do
    // records too.
    post(store.callsTable());
    // The count is 2 because both earlier to-do posts were kept through the failed passes.
    ASSERT_TRUE(qbtest::waitUntil([&] { return QFile::exists(todo) && recordsOnDisk(installDir, DataStore::ToDo) == 2; }));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(store.toDoTable().needsSave());

    // A later failure is news again.
    ASSERT_TRUE(qbtest::blockFile(todo));
    // After a successful write, the same failure counts as new and is emitted again, bringing the
    // count to 2.
    post(store.toDoTable());
    EXPECT_TRUE(qbtest::waitUntil([&] { return failed.count() == 2; }));
}

TEST_F(AutoSaveFixture, AFileReplacedBehindTheTableIsRewrittenWholeInTheSamePass)
{
    post(store.notesTable(), QStringLiteral("one"));
    ASSERT_TRUE(qbtest::waitUntil([&] { return recordsOnDisk(installDir, DataStore::Notes) == 1; }));
    ASSERT_TRUE(settled());
    // Another copy of the file takes its place (restored from a backup, say).
    DataStore other;
    other.load(DataStore::Notes, installDir);
    post(other.notesTable(), QStringLiteral("theirs"));
    other.save(DataStore::Notes, installDir);

    QSignalSpy failed(saver.get(), &AutoSave::failed);
    post(store.notesTable(), QStringLiteral("two"));
    // The next pass writes the store's own two records, "one" and "two", over the replaced file
    // without reporting a failure.
    ASSERT_TRUE(qbtest::waitUntil([&] { return recordsOnDisk(installDir, DataStore::Notes) == 2; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(failed.count(), 0);
    DataStore reread;
    reread.load(DataStore::Notes, installDir);
    EXPECT_EQ(reread.notesTable().recordCount(), 2); // ours, whole: "one" and "two"
}

TEST_F(AutoSaveFixture, StopFinishesTheWriteInProgressAndStartsNoOther)
{
    post(store.scheduleTable());
    // Either the write is caught in progress or it has already finished; both cases must leave the
    // record on disk after stop.
    ASSERT_TRUE(qbtest::waitUntil([&] { return saver->isBusy() || recordsOnDisk(installDir, DataStore::Schedule) == 1; }));
    // stop returns only after the running write has finished; afterwards nothing is busy and the
    // table is not saving.
    saver->stop();
    EXPECT_FALSE(saver->isBusy());
    EXPECT_FALSE(store.scheduleTable().isSaving());
    EXPECT_EQ(recordsOnDisk(installDir, DataStore::Schedule), 1);

    post(store.scheduleTable());
    // After stop a new post schedules no pass, and the change stays pending in the table.
    EXPECT_FALSE(saver->isScheduled());
    EXPECT_TRUE(store.scheduleTable().needsSave());
}
