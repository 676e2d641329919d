/*
 * Checks TableImport, which copies records from another installation's Data folder into the
 * store's tables. ImportFixture prepares a second installation and loads a DataStore from it that
 * tests fill and save. importTables reads the chosen tables from a folder and returns one result
 * per table in file order, each with the number imported, an error text and a cancelled flag.
 * Hooks let the tests see when a folder is asked for, hold an object during copying and cancel
 * through progress. The tests cover copied fields, series renumbering, per-table errors, read-only
 * use of the own folder, refused records and cancelling.
 */
#include "DataStoreFixture.h"

#include "data/TableImport.h"
#include "platform/db/DbError.h"
#include "support/FileEvents.h"

#include <QDir>
#include <QFile>
#include <sys/inotify.h>

using qb::DataStore;
using qb::TableImport;

namespace {

// A value of the field's type that differs with `n`, as a user might have typed it.
QVariant sampleValue(const qb::FieldDef &field, int n)
{
    // Each type gets a value derived from n; for n = 2: Integer 1002, SmallInt 3 + 2 % 5 = 5,
    // Boolean true, Date 1999-03-05, Time 07:47, while AutoInc gets a null value.
    switch (field.type) {
    case qb::FieldType::AutoInc: return {};
    case qb::FieldType::Integer: return 1000 + n;
    case qb::FieldType::SmallInt: return 3 + n % 5;
    case qb::FieldType::Boolean: return n % 2 == 0;
    case qb::FieldType::Date: return QDate(1999, 3, 3).addDays(n);
    case qb::FieldType::Time: return QTime(7, 45).addSecs(60 * n);
    // Non-ASCII characters test the text round trip; left(field.size) keeps the value within the
    // field's size.
    case qb::FieldType::String: return QStringLiteral("%1 Ёлка №%2").arg(field.name).arg(n).left(field.size);
    case qb::FieldType::RichText: return QByteArray("{\\rtf1 note ") + QByteArray::number(n) + "\\par }";
    // Raw bytes with CRLF and a non-ASCII byte, so a conversion during import would show in the
    // comparison.
    case qb::FieldType::Text: return QByteArray("line one\r\nline \xff two ") + QByteArray::number(n);
    }
    // Reached only for a type the switch does not list.
    return {};
}

void fillRecord(qb::Table &t, int n)
{
    // AutoInc fields are skipped because the table assigns them on post.
    t.append();
    for (int f = 0; f < t.fieldCount(); ++f)
        if (t.field(f).type != qb::FieldType::AutoInc)
            t.setValue(f, sampleValue(t.field(f), n));
    t.post();
}

// Another installation's data folder, filled by `fill` and saved.
class ImportFixture : public DataStoreFixture {
protected:
    void SetUp() override
    {
        DataStoreFixture::SetUp();
        // A second installation, separate from installDir, that acts as the import source.
        otherDir = qbtest::makeScratchDir(QStringLiteral("other"));
        ASSERT_TRUE(qb::prepareInstallationFolder(otherDir).ok);
        other.loadAll(otherDir);
    }
    // The Data subfolder is what import reads, not the installation folder itself.
    QString sourceFolder() const { return otherDir + QStringLiteral("/Data"); }
    void saveOther()
    {
        ASSERT_TRUE(other.saveAll(otherDir).isEmpty());
    }

    QString otherDir;
    DataStore other;
};

// Values of one row in field order, leaving out the named fields, so rows from two tables can be
// compared.
QList<QVariant> recordValues(const qb::Table &t, int row, const QStringList &skipped)
{
    QList<QVariant> values;
    for (int f = 0; f < t.fieldCount(); ++f)
        if (!skipped.contains(t.field(f).name))
            values.append(t.valueAt(row, f));
    return values;
}

} // namespace

TEST_F(ImportFixture, EveryFieldButTheIdsAndFoldersIsCopiedAfterTheRecordsAlreadyThere)
{
    for (DataStore::TableId id : DataStore::FileOrder) {
        // The store's own record (n = 100) is added first, so imported rows should be rows 1 to 3.
        fillRecord(store.table(id), 100);
        for (int n = 0; n < 3; ++n)
            fillRecord(other.table(id), n);
    }
    saveOther();

    TableImport import(store);
    // Asked in a mixed order; results must still come back in file order.
    const QList<qb::TableImportResult> results = import.importTables(
        {DataStore::Mail, DataStore::Contacts, DataStore::Notes, DataStore::ToDo, DataStore::Schedule, DataStore::Calls},
        sourceFolder());
    ASSERT_EQ(results.size(), DataStore::TableCount);
    for (DataStore::TableId id : DataStore::FileOrder) {
        SCOPED_TRACE(DataStore::displayName(id).toStdString());
        // Indexing by int(id) works only because the results follow file order.
        const qb::TableImportResult &r = results[int(id)];
        EXPECT_EQ(r.table, id);   // in file order, whatever order they were asked in
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.imported, 3);
        qb::Table &t = store.table(id);
        // Clears the sort index so rows stay in the order they were added, which the row
        // comparison relies on.
        t.setIndexName(QString());
        ASSERT_EQ(t.recordCount(), 4);
        const bool folders = id == DataStore::Contacts || id == DataStore::Notes;
        const bool series = id == DataStore::ToDo || id == DataStore::Schedule;
        // IDs are always new, REPID is renumbered for to-do and schedule, and FOLDER is not copied
        // for contacts and notes.
        QStringList skipped{QStringLiteral("ID")};
        if (series)
            skipped << QStringLiteral("REPID");
        if (folders)
            skipped << QStringLiteral("FOLDER");
        QList<int> ids;
        for (int row = 0; row < 4; ++row)
            ids.append(t.valueAt(row, t.fieldIndex(u"ID")).toInt());
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(recordValues(t, n + 1, skipped), recordValues(other.table(id), n, skipped));
            // Imported records get ids larger than every id already in the table.
            EXPECT_GT(ids[n + 1], ids[n]);
            if (folders) {   // no window gives a folder: the record shows under the root
                EXPECT_TRUE(t.valueAt(n + 1, t.fieldIndex(u"FOLDER")).isNull());
            }
        }
        EXPECT_FALSE(t.isEditing());
    }
}

TEST_F(ImportFixture, SeriesStayTogetherUnderIdsNoSeriesOfTheTableHas)
{
    for (DataStore::TableId id : {DataStore::ToDo, DataStore::Schedule}) {
        SCOPED_TRACE(DataStore::displayName(id).toStdString());
        qb::Table &own = store.table(id);
        // The table's own series 5, and a record whose id an imported series could take.
        for (int n = 0; n < 2; ++n) {
            // Two of the table's own records form series 5.
            own.append();
            own.setValue(u"REP", true);
            own.setValue(u"REPID", 5);
            own.post();
        }
        qb::Table &src = other.table(id);
        // Imported as rows 2 to 7: row 2 starts series 5 and row 3 starts series 9; rows 4 and 7
        // join row 2, row 6 joins row 3, and row 5 stays outside any series.
        const QList<QVariant> sourceSeries{5, 9, 5, QVariant(), 9, 5};
        for (const QVariant &repId : sourceSeries) {
            src.append();
            src.setValue(u"REP", !repId.isNull());
            src.setValue(u"REPID", repId);
            src.post();
        }
        saveOther();

        TableImport import(store);
        EXPECT_EQ(import.importTable(id, sourceFolder()).imported, 6);
        const int repIdField = own.fieldIndex(u"REPID");
        const int idField = own.fieldIndex(u"ID");
        auto repIdAt = [&](int row) { return own.valueAt(row, repIdField); };
        // Rows 2.. are the imported ones in source order.
        const QVariant five = repIdAt(2);
        const QVariant nine = repIdAt(3);
        // A renumbered series takes the id of its first imported member as its REPID.
        EXPECT_EQ(five, own.valueAt(2, idField));   // the id of the series' first imported member
        EXPECT_EQ(nine, own.valueAt(3, idField));
        EXPECT_EQ(repIdAt(4), five);
        EXPECT_EQ(repIdAt(7), five);
        EXPECT_EQ(repIdAt(6), nine);
        EXPECT_TRUE(repIdAt(5).isNull());
        // The imported series 5 must not merge with the table's own series 5.
        EXPECT_NE(five.toInt(), 5);
        EXPECT_NE(five, nine);
        // The table's own series keeps its REPID.
        EXPECT_EQ(repIdAt(0).toInt(), 5);
        EXPECT_EQ(repIdAt(1).toInt(), 5);
    }
}

TEST_F(ImportFixture, ASourceThatCannotBeReadAsTheTableImportsNothingAndSaysWhichTable)
{
    // Contacts gets one valid record, so its import succeeds.
    fillRecord(other.contactsTable(), 1);
    saveOther();
    const QString folder = sourceFolder();
    const QString notesFile = folder + QStringLiteral("/notes.dat");
    const QString callsFile = folder + QStringLiteral("/calls.dat");
    const QString mailFile = folder + QStringLiteral("/mail.dat");
    // A missing notes file.
    ASSERT_TRUE(QFile::remove(notesFile));
    // A contacts file where the calls are expected, a damaged one, and a folder in the way.
    ASSERT_TRUE(QFile::remove(callsFile));
    // The calls path now holds a contacts file, which cannot be read as the calls table.
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/contacts.dat"), callsFile));
    {
        QFile damaged(mailFile);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A 16-byte header followed by 2000 filler bytes, so the file cannot be read as a table.
        damaged.write(QByteArray("SQLite format 3\0", 16) + QByteArray(2000, '\x5a'));
    }
    const QString scheduleFile = folder + QStringLiteral("/csched.dat");
    ASSERT_TRUE(QFile::remove(scheduleFile));
    // A folder sits where the schedule file is expected.
    ASSERT_TRUE(QDir().mkdir(scheduleFile));

    QList<DataStore::TableId> folderAsked;
    TableImport::Hooks hooks;
    // Records each table the folder hook is called for.
    hooks.addFolder = [&](DataStore::TableId id) { folderAsked.append(id); };
    TableImport import(store, hooks);
    const QList<qb::TableImportResult> results =
        import.importTables({DataStore::FileOrder.begin(), DataStore::FileOrder.end()}, folder);
    ASSERT_EQ(results.size(), 6);
    // In file order: contacts and to-do import without error, and each failure reads "<display
    // name>: unable to open data file".
    const QStringList expected{
        QString(),
        QStringLiteral("Notes: unable to open data file"),
        QString(),
        QStringLiteral("Schedule: unable to open data file"),
        QStringLiteral("Calls: unable to open data file"),
        QStringLiteral("Mail: unable to open data file"),
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(results[i].error, expected[i]) << i;
    // The one valid contacts record arrives, and each failed table gets nothing.
    EXPECT_EQ(store.contactsTable().recordCount(), 1);
    for (DataStore::TableId id : {DataStore::Notes, DataStore::Schedule, DataStore::Calls, DataStore::Mail})
        EXPECT_EQ(store.table(id).recordCount(), 0);
    // The folder comes before the file is opened, so a missing notes file still makes one.
    EXPECT_EQ(folderAsked, (QList<DataStore::TableId>{DataStore::Contacts, DataStore::Notes}));
}

TEST_F(ImportFixture, TheOwnDataFolderIsReadWithoutBeingWrittenAndDuplicatesItsRecords)
{
    // Four records each in contacts and mail, saved to the store's own files.
    for (int n = 0; n < 4; ++n) {
        fillRecord(store.contactsTable(), n);
        fillRecord(store.mailTable(), n);
    }
    ASSERT_TRUE(store.saveAll(installDir).isEmpty());
    const QString dataFolder = installDir + QStringLiteral("/Data");
    const QByteArray before = qbtest::fileBytes(dataFolder + QStringLiteral("/contacts.dat"));
    // Watches the data folder through inotify, so any write, create, move, delete or attribute
    // change made by the import would be seen.
    qbtest::FileEvents events(dataFolder);
    ASSERT_TRUE(events.isWatching());

    TableImport import(store);
    import.importTables({DataStore::Contacts, DataStore::Mail}, dataFolder);
    // The 4 records already loaded plus the 4 read back from the same files give 8.
    EXPECT_EQ(store.contactsTable().recordCount(), 8);
    EXPECT_EQ(store.mailTable().recordCount(), 8);
    // Read and open events are allowed; none of the write-type masks may appear.
    const QList<qbtest::FileEvents::Event> seen = events.take();
    for (const qbtest::FileEvents::Event &e : seen)
        EXPECT_FALSE(e.mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_ATTRIB))
            << e.name.toStdString() << " " << e.mask;
    // The file's bytes are unchanged after the import.
    EXPECT_EQ(qbtest::fileBytes(dataFolder + QStringLiteral("/contacts.dat")), before);
}

TEST_F(ImportFixture, ARecordTheTableRefusesIsDroppedWholeAndEndsThatTablesImport)
{
    for (int n = 0; n < 5; ++n)
        fillRecord(other.notesTable(), n);
    fillRecord(other.callsTable(), 1);
    saveOther();
    // The table's own checks refuse the third note.
    store.addRule(DataStore::Notes, [](qb::Table &source, qb::Table &target) {
        QObject::connect(&source, &qb::Table::beforePost, &source, [&target] {
            if (target.isEditing() && target.value(u"SUBJECT").toString().contains(QLatin1String("2")))
                throw qb::DbError(QStringLiteral("Subject refused"));
        });
    });

    TableImport import(store);
    const QList<qb::TableImportResult> results = import.importTables({DataStore::Notes, DataStore::Calls}, sourceFolder());
    ASSERT_EQ(results.size(), 2);
    // Two notes arrive; the error names the refused record by its 1-based position in the file and
    // ends with the rule's message.
    EXPECT_EQ(results[0].imported, 2);
    EXPECT_EQ(results[0].error, QStringLiteral("Notes: unable to add record 3 of the data file: Subject refused"));
    qb::Table &notes = store.notesTable();
    // The refused record is not left pending in the target table.
    EXPECT_FALSE(notes.isEditing());
    notes.setIndexName(QString());
    ASSERT_EQ(notes.recordCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_FALSE(notes.valueAt(row, notes.fieldIndex(u"SUBJECT")).toString().contains(QLatin1String("2")));
    // The next table still comes in.
    EXPECT_EQ(results[1].imported, 1);
    // A refusal ends only the notes import; calls still comes in.
    EXPECT_EQ(store.callsTable().recordCount(), 1);
}

TEST_F(ImportFixture, CancellingKeepsTheRecordsImportedSoFarAndStopsTheTablesAfter)
{
    // More than three progress steps of records, so cancelling at the second step leaves some
    // records uncopied.
    const int total = 3 * int(TableImport::ProgressStep) + 7;
    for (int n = 0; n < total; ++n)
        fillRecord(other.contactsTable(), n);
    fillRecord(other.notesTable(), 1);
    saveOther();

    int holdsAlive = 0;
    std::weak_ptr<void> lastHold;
    TableImport::Hooks hooks;
    // The import keeps the returned object while copying; the weak pointer tells whether it is
    // still held.
    hooks.holdWhileCopying = [&](DataStore::TableId) {
        auto hold = std::make_shared<int>(0);
        lastHold = hold;
        return hold;
    };
    QList<qint64> steps;
    // Returns true at 0 and at one step, then false at 2 * ProgressStep, which cancels the import
    // there.
    hooks.progress = [&](DataStore::TableId, qint64 done, qint64 all) {
        EXPECT_EQ(all, total);
        // Counts the progress calls made while the hold is still alive.
        holdsAlive += lastHold.expired() ? 0 : 1;
        steps.append(done);
        return done < 2 * TableImport::ProgressStep;
    };
    TableImport import(store, hooks);
    const QList<qb::TableImportResult> results = import.importTables({DataStore::Contacts, DataStore::Notes}, sourceFolder());
    // Only the contacts result comes back; notes is never started after the cancel.
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].cancelled);
    // Records copied before the cancel stay in the table.
    EXPECT_EQ(results[0].imported, 2 * TableImport::ProgressStep);
    EXPECT_EQ(store.contactsTable().recordCount(), 2 * TableImport::ProgressStep);
    EXPECT_EQ(store.notesTable().recordCount(), 0);
    EXPECT_EQ(steps, (QList<qint64>{0, TableImport::ProgressStep, 2 * TableImport::ProgressStep}));
    // The hold was alive at all three progress calls and has been released by the end.
    EXPECT_EQ(holdsAlive, 3);
    EXPECT_TRUE(lastHold.expired());
}
