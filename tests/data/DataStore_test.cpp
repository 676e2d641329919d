#include "DataStoreFixture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using qb::DataStore;

using qbtest::fileBytes;

namespace {

QStringList fieldNames(const qb::Table &t)
{
    QStringList names;
    for (int i = 0; i < t.fieldCount(); ++i)
        names << t.field(i).name;
    return names;
}

} // namespace

TEST(DataStoreSchema, TablesFilesAndFieldOrder)
{
    struct Case {
        DataStore::TableId id;
        const char *objectName;
        const char *file;
        QStringList fields;
    };
    const Case cases[] = {
        {DataStore::Contacts, "ContactsTable", "Data/contacts.dat",
         {"ID", "FOLDER", "NAME", "BIRTHDAY", "COMPANY", "H_ADRESS", "H_CITY", "H_COUNTRY", "H_INDEX",
          "C_ADRESS", "C_CITY", "C_COUNTRY", "C_INDEX", "H_PHONE1", "H_PHONE2", "C_PHONE1", "C_PHONE2",
          "P_PHONE", "P_EMAIL", "P_ABONENT", "EMAIL", "URL", "NOTES"}},
        {DataStore::Notes, "NotesTable", "Data/notes.dat", {"ID", "SUBJECT", "NOTE", "FOLDER"}},
        {DataStore::ToDo, "CalendarToDoTable", "Data/ctodo.dat",
         {"ID", "DATE", "SUBJECT", "DONE", "NOTES", "REP", "REPID", "PRIORITY"}},
        {DataStore::Schedule, "CalendarScheduleTable", "Data/csched.dat",
         {"ID", "DATE", "TIME", "DONE", "SUBJECT", "REP", "REPID", "NOTES", "NOTIFY", "PRIORITY"}},
        {DataStore::Calls, "CallsTable", "Data/calls.dat",
         {"ID", "AB", "DATE", "TIME", "NOTE", "NUMBER", "TYPE", "LENGTH"}},
        {DataStore::Mail, "MailTable", "Data/mail.dat",
         {"ID", "STATE", "FROM", "TO", "SUBJECT", "BODY", "HEAD", "ATTACHMENT"}},
    };
    DataStore store;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.objectName);
        EXPECT_EQ(store.table(c.id).objectName(), QString::fromLatin1(c.objectName));
        EXPECT_EQ(fieldNames(store.table(c.id)), c.fields);
        EXPECT_EQ(DataStore::filePath(QStringLiteral("/opt/qb"), c.id),
                  QStringLiteral("/opt/qb/") + QString::fromLatin1(c.file));
    }
}

TEST(DataStoreSchema, ValidCharactersOnPhoneAndIndexFields)
{
    DataStore store;
    qb::Table &contacts = store.contactsTable();
    for (const char *phone : {"H_PHONE1", "H_PHONE2", "C_PHONE1", "C_PHONE2", "P_PHONE"})
        EXPECT_EQ(contacts.validChars(contacts.fieldIndex(QString::fromLatin1(phone))), QStringLiteral("0123456789()-"))
            << phone;
    for (const char *index : {"H_INDEX", "C_INDEX"})
        EXPECT_EQ(contacts.validChars(contacts.fieldIndex(QString::fromLatin1(index))), QStringLiteral("0123456789"))
            << index;
    EXPECT_TRUE(contacts.validChars(contacts.fieldIndex(u"NAME")).isEmpty());
}

TEST_F(DataStoreFixture, StartsWithTheSortIndexesOfTheWindows)
{
    EXPECT_EQ(store.contactsTable().indexName(), QStringLiteral("INDEX_NAME"));
    EXPECT_EQ(store.notesTable().indexName(), QStringLiteral("INDEX_SUBJECT"));
    EXPECT_TRUE(store.toDoTable().indexName().isEmpty());
}

TEST_F(DataStoreFixture, MissingFileStopsTheLoadWithItsFullPath)
{
    const QString missing = DataStore::filePath(installDir, DataStore::ToDo);
    ASSERT_TRUE(QFile::remove(missing));

    // A contact saved earlier shows that the files before the missing one were loaded.
    store.contactsTable().append();
    store.contactsTable().setValue(u"NAME", QStringLiteral("Ada"));
    store.contactsTable().post();
    store.save(DataStore::Contacts, installDir);

    DataStore fresh;
    try {
        fresh.loadAll(installDir);
        FAIL() << "load of a folder without ctodo.dat succeeded";
    } catch (const qb::DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot open file ") + missing);
    }
    EXPECT_EQ(fresh.contactsTable().recordCount(), 1);
}

TEST_F(DataStoreFixture, SaveAllWritesEveryTableThatCanBeWrittenAndKeepsTheEditsOfTheOther)
{
    for (DataStore::TableId id : DataStore::FileOrder) {
        store.table(id).append();
        store.table(id).post();
    }
    // A folder where the to-do file should be makes its save fail even for root.
    const QString todo = DataStore::filePath(installDir, DataStore::ToDo);
    ASSERT_TRUE(qbtest::blockFile(todo));

    const QList<DataStore::SaveFailure> failed = store.saveAll(installDir);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].table, DataStore::ToDo);
    EXPECT_TRUE(failed[0].error.contains(todo)) << failed[0].error.toStdString();
    EXPECT_TRUE(store.toDoTable().needsSave());
    EXPECT_EQ(store.toDoTable().recordCount(), 1);

    DataStore reread;
    for (DataStore::TableId id : DataStore::FileOrder) {
        if (id == DataStore::ToDo)
            continue;
        reread.load(id, installDir);
        EXPECT_EQ(reread.table(id).recordCount(), 1) << id;
    }

    // Once the way is clear the next save writes the record kept in memory.
    ASSERT_TRUE(qbtest::unblockFile(todo));
    EXPECT_TRUE(store.saveAll(installDir).isEmpty());
    reread.load(DataStore::ToDo, installDir);
    EXPECT_EQ(reread.toDoTable().recordCount(), 1);
}

TEST_F(DataStoreFixture, SaveAllThenLoadKeepsEveryTable)
{
    for (DataStore::TableId id : DataStore::FileOrder) {
        for (int i = 0; i < id + 1; ++i) {
            store.table(id).append();
            store.table(id).post();
        }
    }
    ASSERT_TRUE(store.saveAll(installDir).isEmpty());
    DataStore reread;
    reread.loadAll(installDir);
    for (DataStore::TableId id : DataStore::FileOrder)
        EXPECT_EQ(reread.table(id).recordCount(), id + 1) << id;
}

TEST_F(DataStoreFixture, PostPendingPostsEveryTableBeingEdited)
{
    store.contactsTable().append();
    store.contactsTable().setValue(u"NAME", QStringLiteral("Grace"));
    store.mailTable().append();
    store.callsTable().append();
    store.postPending();
    for (DataStore::TableId id : DataStore::FileOrder)
        EXPECT_FALSE(store.table(id).isEditing()) << id;
    EXPECT_EQ(store.contactsTable().recordCount(), 1);
    EXPECT_EQ(store.mailTable().recordCount(), 1);
    EXPECT_EQ(store.callsTable().recordCount(), 1);
}

TEST_F(DataStoreFixture, FolderRuleFilesPostedRecordsIntoTheSelectedFolder)
{
    struct Case {
        DataStore::TableId table;
        std::optional<int> selected;   // nothing: root selected, no folder, or guard raised
        QVariant expectedFolder;
    };
    const Case cases[] = {
        {DataStore::Contacts, 3, 3},
        {DataStore::Contacts, std::nullopt, 7},
        {DataStore::Notes, 5, 5},
        {DataStore::Notes, std::nullopt, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const std::optional<int> selected = c.selected;
        store.setContactsFolderAnswer([selected] { return selected; });
        store.setNotesFolderAnswer([selected] { return selected; });
        qb::Table &t = store.table(c.table);
        t.append();
        t.setValue(u"FOLDER", 7);
        t.post();
        EXPECT_EQ(t.value(u"FOLDER").toInt(), c.expectedFolder.toInt());
    }
}

TEST_F(DataStoreFixture, FolderRuleDoesNothingWithoutAWindow)
{
    qb::Table &contacts = store.contactsTable();
    contacts.append();
    contacts.post();
    EXPECT_TRUE(contacts.isNull(field(DataStore::Contacts, "FOLDER")));
}

TEST_F(DataStoreFixture, CalendarRecordsTakeTheSelectedDayUnlessGuarded)
{
    const QDate selected(2000, 3, 5);
    bool guardRaised = false;
    store.setCalendarDateAnswer([&]() -> std::optional<QDate> {
        if (guardRaised)
            return std::nullopt;
        return selected;
    });
    for (DataStore::TableId id : {DataStore::ToDo, DataStore::Schedule}) {
        qb::Table &t = store.table(id);
        t.append();
        t.setValue(u"DATE", QDate(1999, 1, 1));
        t.post();
        EXPECT_EQ(t.value(u"DATE").toDate(), selected) << id;

        guardRaised = true;
        t.append();
        t.setValue(u"DATE", QDate(1999, 1, 1));
        t.post();
        EXPECT_EQ(t.value(u"DATE").toDate(), QDate(1999, 1, 1)) << id;
        guardRaised = false;
    }
}

TEST_F(DataStoreFixture, MailPostedWithoutStateGoesToOutgoing)
{
    qb::Table &mail = store.mailTable();
    QSignalSpy commands(&store, &DataStore::mailCommandsChanged);
    mail.append();
    mail.post();
    EXPECT_EQ(mail.value(u"STATE").toInt(), 1);

    mail.append();
    mail.setValue(u"STATE", 0);
    mail.post();
    EXPECT_EQ(mail.value(u"STATE").toInt(), 0);
    // After each insert and each post.
    EXPECT_EQ(commands.count(), 4);
}

TEST_F(DataStoreFixture, CalendarAndCallsHooksFollowTheirTables)
{
    QSignalSpy inserted(&store, &DataStore::calendarRecordInserted);
    QSignalSpy scrolled(&store, &DataStore::calendarRecordScrolled);
    QSignalSpy callsScrolled(&store, &DataStore::callsScrolled);
    store.scheduleTable().append();
    ASSERT_GE(inserted.count(), 1);
    EXPECT_EQ(inserted.last().at(0).value<DataStore::TableId>(), DataStore::Schedule);
    store.scheduleTable().post();
    store.scheduleTable().append();
    store.scheduleTable().post();
    scrolled.clear();
    store.scheduleTable().first();
    EXPECT_GE(scrolled.count(), 1);

    store.callsTable().append();
    store.callsTable().post();
    store.callsTable().append();
    store.callsTable().post();
    callsScrolled.clear();
    store.callsTable().first();
    EXPECT_GE(callsScrolled.count(), 1);
}

TEST_F(DataStoreFixture, RulesBoundToAnotherDataSetActOnTheMainTable)
{
    qb::Table importSet(DataStore::schema(DataStore::Mail));
    store.attachRules(importSet, DataStore::Mail);
    qb::Table &mail = store.mailTable();
    mail.append();                 // the main table is being inserted into
    importSet.append();
    importSet.post();              // the import set's event fills the main table's record
    EXPECT_EQ(mail.value(u"STATE").toInt(), 1);
    EXPECT_TRUE(importSet.isNull(importSet.fieldIndex(u"STATE")));
    mail.cancel();

    // With the main table in browse state the rule leaves it there.
    importSet.append();
    importSet.post();
    EXPECT_FALSE(mail.isEditing());
}
