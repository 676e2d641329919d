/*
 * Tests of the Clear tables command. fillAll gives every table two records and saves them;
 * clearTables answers the dialog and triggers the menu item. Each table is then checked both in
 * memory and as reread from disk. Two tests also count update notifications on a private session
 * bus, where BusMarker tells when every earlier signal has arrived.
 */
#include "MaintenanceFixture.h"

#include "platform/system/UpdateNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>

using qb::DataStore;

namespace {

// A fresh DataStore loads only this table's file, so the count is what was written, not what the
// program holds.
int recordsOnDisk(const QString &installDir, DataStore::TableId id)
{
    DataStore reread;
    reread.load(id, installDir);
    return reread.table(id).recordCount();
}

// A signal of its own sent after the program's: messages of one connection arrive in the order
// they were sent, so once it is heard every notification sent before it has been heard too.
class BusMarker : public QObject {
    Q_OBJECT

public:
    BusMarker()
    {
        // An empty service string subscribes to the signal from any sender, so the marker hears
        // its own broadcast.
        QDBusConnection::sessionBus().connect(QString(), path(), iface(), member(), this, SLOT(heard()));
    }
    void send() { QDBusConnection::sessionBus().send(QDBusMessage::createSignal(path(), iface(), member())); }
    // Raised once each time the marker's signal arrives.
    int count = 0;

private slots:
    void heard() { ++count; }

private:
    static QString path() { return QStringLiteral("/com/veltrane/QuillbookTest"); }
    static QString iface() { return QStringLiteral("com.veltrane.QuillbookTest"); }
    static QString member() { return QStringLiteral("Marker"); }
};

// Every record, whatever day or folder the windows show.
int allRecords(qb::Table &t)
{
    // Filtering is turned off on the table itself and stays off after this call.
    t.setFiltered(false);
    return t.recordCount();
}

} // namespace

class ClearTables : public MaintenanceFixture {
protected:
    void fillAll(DataStore &store)
    {
        for (DataStore::TableId id : DataStore::FileOrder)
            for (int n = 0; n < 2; ++n) {
                store.table(id).append();
                store.table(id).post();
            }
        ASSERT_TRUE(store.saveAll(installDir).isEmpty());
    }
};

TEST_F(ClearTables, ClearingTheScheduleWritesItEmptyAtOnceAndAnnouncesItOnce)
{
    // Without a bus to listen on, the test is skipped rather than failing.
    qbtest::usePrivateSessionBus();
    qb::UpdateNotificationListener listener;
    if (!listener.isListening())
        GTEST_SKIP() << "no session bus to listen on";
    QSignalSpy announced(&listener, &qb::UpdateNotificationListener::notified);
    BusMarker marker;
    qb::TMainForm &form = start();
    fillAll(form.dataStore());

    clearTables({DataStore::Schedule});
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(allRecords(form.dataStore().scheduleTable()), 0);
    EXPECT_EQ(recordsOnDisk(installDir, DataStore::Schedule), 0);
    for (DataStore::TableId id : {DataStore::Contacts, DataStore::Notes, DataStore::ToDo, DataStore::Calls, DataStore::Mail}) {
        EXPECT_EQ(allRecords(form.dataStore().table(id)), 2);
        EXPECT_EQ(recordsOnDisk(installDir, id), 2);
    }
    // Once the marker is heard, every notification sent before it has arrived, so exactly one
    // counted means the clear announced once.
    marker.send();
    ASSERT_TRUE(qbtest::waitUntil([&] { return marker.count == 1; }));
    EXPECT_EQ(announced.count(), 1);
}

TEST_F(ClearTables, ClearAllWithNoTableTickedClearsAllSixAndAnnouncesTheCalendarTablesEach)
{
    qbtest::usePrivateSessionBus();
    qb::UpdateNotificationListener listener;
    QSignalSpy announced(&listener, &qb::UpdateNotificationListener::notified);
    BusMarker marker;
    qb::TMainForm &form = start();
    fillAll(form.dataStore());
    qb::FolderTreeBinding &contactFolders = folders(DataStore::Contacts);
    // A folder made before clearing: the tree still has root + Family = 2 afterwards, so clearing
    // empties records, not folders.
    contactFolders.newFolder(QStringLiteral("Family"));

    // An empty list with all set stands for every table.
    clearTables({}, true);
    EXPECT_TRUE(boxes.isEmpty());
    for (DataStore::TableId id : DataStore::FileOrder) {
        EXPECT_EQ(allRecords(form.dataStore().table(id)), 0);
        EXPECT_EQ(recordsOnDisk(installDir, id), 0);
    }
    // The folders stay.
    EXPECT_EQ(contactFolders.tree().nodeCount(), 2);
    // Here the listener is checked only after the clear, so the data checks run even without a
    // bus.
    if (!listener.isListening())
        GTEST_SKIP() << "no session bus to listen on: the announcements were not checked";
    marker.send();
    ASSERT_TRUE(qbtest::waitUntil([&] { return marker.count == 1; }));
    EXPECT_EQ(announced.count(), 2);
}

TEST_F(ClearTables, AFileThatCannotBeWrittenIsReportedAndTheTablesAfterItStay)
{
    qb::TMainForm &form = start();
    fillAll(form.dataStore());
    // With the calls file unwritable, notes (before it in the list) are cleared, one critical box
    // names Calls, and mail (after it) keeps its 2 records in memory and on disk.
    ASSERT_TRUE(qbtest::blockFile(DataStore::filePath(installDir, DataStore::Calls)));

    clearTables({DataStore::Notes, DataStore::Calls, DataStore::Mail});
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Calls: "))) << boxes.last().text.toStdString();
    EXPECT_EQ(recordsOnDisk(installDir, DataStore::Notes), 0);
    EXPECT_EQ(allRecords(form.dataStore().mailTable()), 2);
    EXPECT_EQ(recordsOnDisk(installDir, DataStore::Mail), 2);
    ASSERT_TRUE(qbtest::unblockFile(DataStore::filePath(installDir, DataStore::Calls)));
}

TEST_F(ClearTables, CancelClearsNothing)
{
    qb::TMainForm &form = start();
    fillAll(form.dataStore());
    // Ticking Add all greys out every table box; the runner then returns Rejected, and every table
    // keeps its two records.
    maintenance().setClearDialogRunner([](qb::TClearTablesForm &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Clear tables"));
        f.allBox()->setChecked(true);
        for (DataStore::TableId id : DataStore::FileOrder)
            EXPECT_FALSE(f.tableBox(id)->isEnabled());
        return int(QDialog::Rejected);
    });
    action("MMClearItem")->trigger();
    for (DataStore::TableId id : DataStore::FileOrder)
        EXPECT_EQ(allRecords(form.dataStore().table(id)), 2);
}

#include "ClearTables_test.moc"
