/*
 * Checks DataStore's fixed schema: the six tables' object names, their file paths under Data/,
 * their field order, and the allowed characters on phone and postal index fields. It also covers
 * loading, saving and posting edits that are still pending. The rest exercises the rules bound to
 * tables. The folder rule fills FOLDER from a window's answer, and rules added with addRule also
 * run on separate data sets bound later with attachRules. Schema tests use a bare DataStore with
 * no files, while the rest use the fixture's prepared folder.
 */
#include "DataStoreFixture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

using qb::DataStore;

using qbtest::fileBytes;

namespace {

// Collects the names in field index order, so the comparison below checks the order as well as the
// set.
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
         {u"ID"_s, u"FOLDER"_s, u"NAME"_s, u"BIRTHDAY"_s, u"COMPANY"_s, u"H_ADRESS"_s, u"H_CITY"_s, u"H_COUNTRY"_s, u"H_INDEX"_s,
          u"C_ADRESS"_s, u"C_CITY"_s, u"C_COUNTRY"_s, u"C_INDEX"_s, u"H_PHONE1"_s, u"H_PHONE2"_s, u"C_PHONE1"_s, u"C_PHONE2"_s,
          u"P_PHONE"_s, u"P_EMAIL"_s, u"P_ABONENT"_s, u"EMAIL"_s, u"URL"_s, u"NOTES"_s}},
        {DataStore::Notes, "NotesTable", "Data/notes.dat", {u"ID"_s, u"SUBJECT"_s, u"NOTE"_s, u"FOLDER"_s}},
        {DataStore::ToDo, "CalendarToDoTable", "Data/ctodo.dat",
         {u"ID"_s, u"DATE"_s, u"SUBJECT"_s, u"DONE"_s, u"NOTES"_s, u"REP"_s, u"REPID"_s, u"PRIORITY"_s}},
        {DataStore::Schedule, "CalendarScheduleTable", "Data/csched.dat",
         {u"ID"_s, u"DATE"_s, u"TIME"_s, u"DONE"_s, u"SUBJECT"_s, u"REP"_s, u"REPID"_s, u"NOTES"_s, u"NOTIFY"_s, u"PRIORITY"_s}},
        {DataStore::Calls, "CallsTable", "Data/calls.dat",
         {u"ID"_s, u"AB"_s, u"DATE"_s, u"TIME"_s, u"NOTE"_s, u"NUMBER"_s, u"TYPE"_s, u"LENGTH"_s}},
        {DataStore::Mail, "MailTable", "Data/mail.dat",
         {u"ID"_s, u"STATE"_s, u"FROM"_s, u"TO"_s, u"SUBJECT"_s, u"BODY"_s, u"HEAD"_s, u"ATTACHMENT"_s}},
    };
    // A bare DataStore with nothing loaded already carries the full schema.
    DataStore store;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.objectName);
        EXPECT_EQ(store.table(c.id).objectName(), QString::fromLatin1(c.objectName));
        EXPECT_EQ(fieldNames(store.table(c.id)), c.fields);
        // filePath only composes the path, so the directory need not exist: "/opt/qb" with
        // Contacts gives "/opt/qb/Data/contacts.dat".
        EXPECT_EQ(DataStore::filePath(QStringLiteral("/opt/qb"), c.id),
                  QStringLiteral("/opt/qb/") + QString::fromLatin1(c.file));
    }
}

TEST(DataStoreSchema, ValidCharactersOnPhoneAndIndexFields)
{
    DataStore store;
    qb::Table &contacts = store.contactsTable();
    // Phone fields accept digits, parentheses and hyphen; index fields accept digits only; NAME
    // has an empty character list.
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
    // Contacts sorts by name and notes by subject after loading, while the to-do table has no
    // index name.
    EXPECT_EQ(store.contactsTable().indexName(), QStringLiteral("INDEX_NAME"));
    EXPECT_EQ(store.notesTable().indexName(), QStringLiteral("INDEX_SUBJECT"));
    EXPECT_TRUE(store.toDoTable().indexName().isEmpty());
}

TEST_F(DataStoreFixture, MissingFileStopsTheLoadWithItsFullPath)
{
    const QString missing = DataStore::filePath(installDir, DataStore::ToDo);
    // Only the to-do file is removed; the other files remain.
    ASSERT_TRUE(QFile::remove(missing));

    // A contact saved earlier shows that the files before the missing one were loaded.
    store.contactsTable().append();
    store.contactsTable().setValue(u"NAME", QStringLiteral("Ada"));
    store.contactsTable().post();
    // Saving one contact puts a record in a file that is read before the missing to-do file.
    store.save(DataStore::Contacts, installDir);

    DataStore fresh;
    try {
        // loadAll throws DbError, whose message ends with the full path of the missing file.
        fresh.loadAll(installDir);
        FAIL() << "load of a folder without ctodo.dat succeeded";
    } catch (const qb::DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot open file ") + missing);
    }
    // The contacts loaded before the failure stay in the fresh store; the load stops at the
    // missing file.
    EXPECT_EQ(fresh.contactsTable().recordCount(), 1);
}

TEST_F(DataStoreFixture, SaveAllWritesEveryTableThatCanBeWrittenAndKeepsTheEditsOfTheOther)
{
    // Each table gets one posted record, so every table has something to save.
    for (DataStore::TableId id : DataStore::FileOrder) {
        store.table(id).append();
        store.table(id).post();
    }
    // A folder where the to-do file should be makes its save fail even for root.
    const QString todo = DataStore::filePath(installDir, DataStore::ToDo);
    ASSERT_TRUE(qbtest::blockFile(todo));

    // saveAll goes on past a failed table and returns one failure entry per table, here only the
    // to-do table, with an error text containing its path.
    const QList<DataStore::SaveFailure> failed = store.saveAll(installDir);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].table, DataStore::ToDo);
    EXPECT_TRUE(failed[0].error.contains(todo)) << failed[0].error.toStdString();
    // The failed table keeps both its pending state and its record in memory.
    EXPECT_TRUE(store.toDoTable().needsSave());
    EXPECT_EQ(store.toDoTable().recordCount(), 1);

    DataStore reread;
    // Each other table is reread on its own; the to-do path is a folder at this point and would
    // not load.
    for (DataStore::TableId id : DataStore::FileOrder) {
        if (id == DataStore::ToDo)
            continue;
        reread.load(id, installDir);
        EXPECT_EQ(reread.table(id).recordCount(), 1) << id;
    }

    // Once the way is clear the next save writes the record kept in memory.
    ASSERT_TRUE(qbtest::unblockFile(todo));
    // With the path clear, a second saveAll writes the kept record and returns no failures.
    EXPECT_TRUE(store.saveAll(installDir).isEmpty());
    reread.load(DataStore::ToDo, installDir);
    EXPECT_EQ(reread.toDoTable().recordCount(), 1);
}

TEST_F(DataStoreFixture, SaveAllThenLoadKeepsEveryTable)
{
    for (DataStore::TableId id : DataStore::FileOrder) {
        // TableId is used as a number, so each table gets its own count (1 for id 0 up to 6), and
        // a table loaded from the wrong file would show.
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
    // postPending posts every table in an edit state, including the mail and calls records that
    // have no values set.
    store.postPending();
    for (DataStore::TableId id : DataStore::FileOrder)
        EXPECT_FALSE(store.table(id).isEditing()) << id;
    EXPECT_EQ(store.contactsTable().recordCount(), 1);
    EXPECT_EQ(store.mailTable().recordCount(), 1);
    EXPECT_EQ(store.callsTable().recordCount(), 1);
}

TEST_F(DataStoreFixture, FolderRuleFilesPostedRecordsIntoTheSelectedFolder)
{
    // Each case files a record that already has FOLDER 7 and checks what remains after posting.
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
        // The answer is copied into the lambda because c changes with each pass of the loop;
        // answer 3 replaces the 7 with 3, while no answer leaves the 7.
        store.setFolderAnswer(c.table, [selected] { return selected; });
        qb::Table &t = store.table(c.table);
        t.append();
        t.setValue(u"FOLDER", 7);
        t.post();
        EXPECT_EQ(t.value(u"FOLDER").toInt(), c.expectedFolder.toInt());
    }
}

TEST_F(DataStoreFixture, FolderRuleDoesNothingWithoutAWindow)
{
    // No folder answer has been set, so posting leaves FOLDER null.
    qb::Table &contacts = store.contactsTable();
    contacts.append();
    contacts.post();
    EXPECT_TRUE(contacts.isNull(field(DataStore::Contacts, "FOLDER")));
}

TEST_F(DataStoreFixture, FolderRuleAnswersOnlyForItsOwnTable)
{
    // An answer for notes has no effect on a contacts post.
    store.setFolderAnswer(DataStore::Notes, [] { return std::optional<int>(4); });
    qb::Table &contacts = store.contactsTable();
    contacts.append();
    contacts.post();
    EXPECT_TRUE(contacts.isNull(field(DataStore::Contacts, "FOLDER")));
}

// A rule that counts the posts it sees and notes whether the target was being edited then.
struct PostWatch {
    // Number of beforePost signals the rule saw.
    int posts = 0;
    // Whether the target table was in an edit state at the most recent post.
    bool targetEditing = false;
};

TEST_F(DataStoreFixture, AddedRulesRunOnTheTableAndOnEveryDataSetBoundToItLater)
{
    PostWatch watch;
    // A rule is a callback given the source and target tables; for the table itself both are
    // callsTable, so the target is still editing at beforePost.
    store.addRule(DataStore::Calls, [&watch](qb::Table &source, qb::Table &target) {
        QObject::connect(&source, &qb::Table::beforePost, &source, [&watch, &target] {
            ++watch.posts;
            watch.targetEditing = target.isEditing();
        });
    });
    qb::Table &calls = store.callsTable();
    calls.append();
    calls.post();
    EXPECT_EQ(watch.posts, 1);
    EXPECT_TRUE(watch.targetEditing);

    // An import set bound afterwards runs the same rule, acting on the main table.
    qb::Table importSet(DataStore::schema(DataStore::Calls));
    // The import set becomes the source and the main calls table the target, which is not editing,
    // so the flag becomes false.
    store.attachRules(importSet, DataStore::Calls);
    importSet.append();
    importSet.post();
    EXPECT_EQ(watch.posts, 2);
    EXPECT_FALSE(watch.targetEditing);
    // Another table's set is not bound to it.
    qb::Table notesSet(DataStore::schema(DataStore::Notes));
    // Binding a notes set runs only the notes rules, so the counter stays at 2.
    store.attachRules(notesSet, DataStore::Notes);
    notesSet.append();
    notesSet.post();
    EXPECT_EQ(watch.posts, 2);
}

TEST_F(DataStoreFixture, FolderRuleBoundToAnImportSetFilesTheMainTablesRecord)
{
    store.setFolderAnswer(DataStore::Notes, [] { return std::optional<int>(6); });
    qb::Table importSet(DataStore::schema(DataStore::Notes));
    store.attachRules(importSet, DataStore::Notes);
    qb::Table &notes = store.notesTable();
    notes.append();
    // The main table is appended first, so the record the rule files is the main table's own.
    importSet.append();
    importSet.post();
    // Posting the import set fills FOLDER with 6 on the main table's record and leaves the import
    // set's own FOLDER null.
    EXPECT_EQ(notes.value(u"FOLDER").toInt(), 6);
    EXPECT_TRUE(importSet.isNull(importSet.fieldIndex(u"FOLDER")));
    // Discards the main table's record before the browse-state check.
    notes.cancel();

    // With the main table in browse state the rule leaves it there.
    importSet.append();
    importSet.post();
    EXPECT_FALSE(notes.isEditing());
}
