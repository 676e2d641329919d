/*
 * Tests that a running program writes edits to disk by itself. A new folder reaches its folder
 * file and a posted record reaches its table file. Each save is announced over the session bus,
 * and a failing save warns once while the edits stay in memory. The fixture's save timings are
 * shortened so that waitUntil sees each save quickly. recordsOnDisk reloads a table from
 * installDir to see what was actually written.
 */
#include "programs/qbook/fixture/QbookFixture.h"

#include "data/DataStore.h"
#include "data/FolderFile.h"
#include "platform/system/UpdateNotification.h"
#include "shell/ModuleWindow.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using qb::DataStore;

namespace {

class RunningSaves : public QbookFixture {
protected:
    void SetUp() override
    {
        QbookFixture::SetUp();
        // Both timings are cut to a few milliseconds so the saves the tests wait for land well
        // within waitUntil's polling.
        autoSaveQuietMs = 5;
        autoSaveMaxMs = 20;
    }

    int recordsOnDisk(DataStore::TableId id) const
    {
        // A fresh DataStore read from installDir counts what the file holds, not the in-memory
        // table the form edits.
        DataStore reread;
        reread.load(id, installDir);
        return reread.table(id).recordCount();
    }
};

} // namespace

TEST_F(RunningSaves, FoldersAndPostedRecordsReachTheirFilesWhileTheProgramRuns)
{
    qb::TMainForm &form = start();
    const QString folders = qb::folderFilePath(installDir, QStringLiteral("notes.fld"));
    form.moduleWindow(QStringLiteral("TNotesForm"))->bringForward();
    click("NoteNewFolderButton");
    // The folder file is the tree as text: each line ends with CR LF and a child is indented one
    // tab under its parent.
    ASSERT_TRUE(qbtest::waitUntil([&] { return qbtest::fileBytes(folders) == QByteArray("All\r\n\tNew folder\r\n"); }));

    qb::Table &calls = form.dataStore().callsTable();
    calls.append();
    calls.setValue(u"AB", QStringLiteral("Ben"));
    // Appending a record and setting a field write nothing by themselves; the record only reaches
    // the file after post().
    EXPECT_EQ(recordsOnDisk(DataStore::Calls), 0);
    calls.post();
    EXPECT_TRUE(qbtest::waitUntil([&] { return recordsOnDisk(DataStore::Calls) == 1; }));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(RunningSaves, EachSaveIsAnnouncedToTheOtherPrograms)
{
    qbtest::usePrivateSessionBus();
    qb::UpdateNotificationListener listener;
    // Without a reachable bus the announcement cannot be observed, so the test is skipped rather
    // than failed.
    if (!listener.isListening())
        GTEST_SKIP() << "no session bus to listen on";
    // The spy exists before start(), so an announcement from the first save cannot be missed.
    QSignalSpy announced(&listener, &qb::UpdateNotificationListener::notified);
    qb::TMainForm &form = start();
    qb::Table &todo = form.dataStore().toDoTable();
    todo.append();
    todo.post();
    EXPECT_TRUE(qbtest::waitUntil([&] { return announced.count() >= 1; }));
}

TEST_F(RunningSaves, ASaveThatFailsIsShownOnceAndTheEditsAreKept)
{
    qb::TMainForm &form = start();
    const QString mail = DataStore::filePath(installDir, DataStore::Mail);
    ASSERT_TRUE(qbtest::blockFile(mail));
    qb::Table &table = form.dataStore().mailTable();
    table.append();
    table.post();
    ASSERT_TRUE(qbtest::waitUntil([&] { return boxes.count() == 1; }));
    EXPECT_EQ(boxes.last().icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Unable to save data\n\nMail: "))) << boxes.last().text.toStdString();

    // Another change fails the same way and is not shown again; one that works is written.
    table.append();
    table.post();
    form.dataStore().notesTable().append();
    form.dataStore().notesTable().post();
    // Once the Notes record is on disk, a save pass has run after the second failing Mail post, so
    // the unchanged box count shows that failure was not shown again.
    ASSERT_TRUE(qbtest::waitUntil([&] { return recordsOnDisk(DataStore::Notes) == 1; }));
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(table.recordCount(), 2);

    ASSERT_TRUE(qbtest::unblockFile(mail));
    table.append();
    table.post();
    // Three records in the file means the two edits kept from the failed saves were written along
    // with the new one.
    EXPECT_TRUE(qbtest::waitUntil([&] { return QFile::exists(mail) && recordsOnDisk(DataStore::Mail) == 3; }));
}
