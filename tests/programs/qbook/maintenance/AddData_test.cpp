/*
 * Tests of the Add data command, run on the whole program through MaintenanceFixture. Each test
 * fills tables, either the program's own or those of the second installation `other`, and saves
 * them to disk, because the import reads files. addData then answers the dialog with a folder and
 * a choice of tables and triggers the menu item. The checks read the program's tables, the folder
 * trees from folders() and the message boxes recorded in `boxes`. setFiltered(false) counts every
 * record, and setFiltered(true) counts only those of the selected folder. start() comes before
 * addData, since the dialog runner is set on the main form's maintenance object.
 */
#include "MaintenanceFixture.h"

#include "calendar/Recurrence.h"
#include "platform/system/Now.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QProgressDialog>
#include <QTreeView>
#include <QPushButton>
#include <QStandardPaths>

using qb::DataStore;

namespace {

// Reads one field from every row the table currently counts and sorts the texts, so comparisons do
// not depend on record order; with the filter on, only the selected folder's rows are read.
QStringList names(qb::Table &t, const char *field)
{
    QStringList result;
    const int f = t.fieldIndex(QString::fromLatin1(field));
    for (int row = 0; row < t.recordCount(); ++row)
        result << t.valueAt(row, f).toString();
    result.sort();
    return result;
}

} // namespace

// Imports the program's own Data folder into itself, so each record exists twice: 2 contacts
// become 4, and 1 record of each other table becomes 2.
TEST_F(MaintenanceFixture, AddingTheOwnDataFolderDuplicatesEveryRecordAndFilesContactsAndNotesInANewFolder)
{
    qb::TMainForm &form = start();
    DataStore &store = form.dataStore();
    addContact(store.contactsTable(), QStringLiteral("Anna"));
    addContact(store.contactsTable(), QStringLiteral("Boris"));
    for (DataStore::TableId id : {DataStore::Notes, DataStore::ToDo, DataStore::Schedule, DataStore::Calls, DataStore::Mail}) {
        store.table(id).append();
        store.table(id).post();
    }
    // The import reads the saved files, so they must be on disk first; an empty result from
    // saveAll is taken as success.
    ASSERT_TRUE(store.saveAll(installDir).isEmpty());

    addData(installDir + QStringLiteral("/Data"));
    // The streamed text shows the last box's message when one appeared, so a failure says what
    // went wrong.
    EXPECT_TRUE(boxes.isEmpty()) << (boxes.isEmpty() ? "" : boxes.last().text.toStdString());
    for (DataStore::TableId id : DataStore::FileOrder) {
        qb::Table &t = store.table(id);
        // Unfiltered, every record counts: Contacts 2 own + 2 imported = 4, every other table 1 +
        // 1 = 2.
        t.setFiltered(false);
        EXPECT_EQ(t.recordCount(), id == DataStore::Contacts ? 4 : 2) << DataStore::displayName(id).toStdString();
    }
    EXPECT_EQ(names(store.contactsTable(), "NAME"),
              (QStringList{QStringLiteral("Anna"), QStringLiteral("Anna"), QStringLiteral("Boris"), QStringLiteral("Boris")}));

    // The new folder is the root's last child, selected, and holds exactly the imported records.
    for (DataStore::TableId id : {DataStore::Contacts, DataStore::Notes}) {
        qb::FolderTreeBinding &tree = folders(id);
        // Two nodes: the root and the one folder the import made.
        ASSERT_EQ(tree.tree().nodeCount(), 2);
        EXPECT_EQ(tree.tree().captions().last(), QStringLiteral("Новая папка"));
        // Index 1 is the new folder, just after the root at 0, and the import leaves it selected.
        EXPECT_EQ(tree.selectedFolder(), 1);
        qb::Table &t = store.table(id);
        // Filtered to the selected new folder, only the imported copies count: 2 contacts, 1 note.
        t.setFiltered(true);
        EXPECT_EQ(t.recordCount(), id == DataStore::Contacts ? 2 : 1);
    }
}

// Five of the six source files are deleted, so Add all takes the contacts and then fails on each
// other table, one critical box per table in file order.
TEST_F(MaintenanceFixture, AddAllFromAFolderWithOnlyContactsImportsThemAndNamesEachMissingTableInTurn)
{
    addContact(other.contactsTable(), QStringLiteral("Only contact"));
    saveOther();
    for (const char *file : {"notes.dat", "ctodo.dat", "csched.dat", "calls.dat", "mail.dat"})
        ASSERT_TRUE(QFile::remove(otherData() + QLatin1Char('/') + QLatin1String(file)));
    qb::TMainForm &form = start();

    addData(otherData());
    QStringList texts;
    for (const qb::MessageBoxCall &call : boxes.calls()) {
        texts << call.text;
        EXPECT_EQ(call.caption, QStringLiteral("Quillbook"));
        EXPECT_EQ(call.icon, QMessageBox::Critical);
    }
    EXPECT_EQ(texts, (QStringList{
                         QStringLiteral("Notes: unable to open data file"),
                         QStringLiteral("To-do list: unable to open data file"),
                         QStringLiteral("Schedule: unable to open data file"),
                         QStringLiteral("Calls: unable to open data file"),
                         QStringLiteral("Mail: unable to open data file"),
                     }));
    // The one contact from the source came in despite the later failures.
    EXPECT_EQ(form.dataStore().contactsTable().recordCount(), 1);
    // The notes' folder came before its file was found missing, and stays.
    EXPECT_EQ(folders(DataStore::Notes).tree().captions().last(), QStringLiteral("Новая папка"));
    // The source was only read.
    EXPECT_FALSE(QFile::exists(otherData() + QStringLiteral("/notes.dat")));
}

// Two imports of contacts only; the source gains a contact and is saved again between them, and
// each import gets a folder of its own.
TEST_F(MaintenanceFixture, EachImportOfContactsMakesAFolderOfItsOwn)
{
    addContact(other.contactsTable(), QStringLiteral("Vera"));
    saveOther();
    qb::TMainForm &form = start();
    addData(otherData(), {DataStore::Contacts});
    addContact(other.contactsTable(), QStringLiteral("Gleb"));
    saveOther();
    addData(otherData(), {DataStore::Contacts});
    EXPECT_TRUE(boxes.isEmpty());

    qb::FolderTreeBinding &tree = folders(DataStore::Contacts);
    EXPECT_EQ(tree.tree().captions(),
              (QStringList{QStringLiteral("All"), QStringLiteral("Новая папка"), QStringLiteral("Новая папка")}));
    // The second import's folder, index 2, is left selected.
    EXPECT_EQ(tree.selectedFolder(), 2);
    qb::Table &contacts = form.dataStore().contactsTable();
    // The filter shows folder 2, whose import read the re-saved source holding both Vera and Gleb.
    EXPECT_EQ(names(contacts, "NAME"), (QStringList{QStringLiteral("Gleb"), QStringLiteral("Vera")}));
    tree.selectFolder(1);
    // Folder 1 holds only the first import, made while the source had Vera alone.
    EXPECT_EQ(names(contacts, "NAME"), (QStringList{QStringLiteral("Vera")}));
    // The notes were not chosen: no folder for them.
    EXPECT_EQ(folders(DataStore::Notes).tree().nodeCount(), 1);
}

// Both installations use REPID 5 for their series. After the import, the three imported events
// must share an id other than 5, so the two series stay apart.
TEST_F(MaintenanceFixture, AnImportedSeriesStaysOneSeriesAndDeletingItLeavesTheOwnSeriesWithTheSameId)
{
    qb::TMainForm &form = start();
    qb::Table &schedule = form.dataStore().scheduleTable();
    qb::CalendarRules &rules = *qb::CalendarRules::of(form.dataStore());
    {
        // The guard is held only inside this block, around the two own events whose DATE the test
        // sets itself.
        const qb::CalendarRules::DateGuard guard(rules);
        for (int n = 0; n < 2; ++n) {
            schedule.append();
            schedule.setValue(u"DATE", QDate(2020, 1, 1 + n));
            schedule.setValue(u"SUBJECT", QStringLiteral("own"));
            schedule.setValue(u"REP", true);
            schedule.setValue(u"REPID", 5);
            schedule.post();
        }
    }
    qb::Table &src = other.scheduleTable();
    for (int n = 0; n < 3; ++n) {
        src.append();
        src.setValue(u"DATE", QDate(2020, 2, 1 + n));
        src.setValue(u"SUBJECT", QStringLiteral("imported"));
        src.setValue(u"REP", true);
        src.setValue(u"REPID", 5);
        src.post();
    }
    saveOther();

    addData(otherData(), {DataStore::Schedule});
    schedule.setFiltered(false);
    // 5 = 2 own + 3 imported; the imported rows are 2 to 4, after the own rows 0 and 1.
    ASSERT_EQ(schedule.recordCount(), 5);
    const int repId = schedule.fieldIndex(u"REPID");
    const QVariant importedSeries = schedule.valueAt(2, repId);
    // Any id but 5 passes; the three imported rows must then agree on it.
    EXPECT_NE(importedSeries.toInt(), 5);
    EXPECT_EQ(schedule.valueAt(3, repId), importedSeries);
    EXPECT_EQ(schedule.valueAt(4, repId), importedSeries);

    // Deleting the imported group takes its three events and nothing of the own series.
    EXPECT_EQ(qb::deleteSeries(schedule, importedSeries), 3);
    // deleteSeries returns the number removed, 3; unfiltered again, only the two own events
    // remain.
    schedule.setFiltered(false);
    EXPECT_EQ(names(schedule, "SUBJECT"), (QStringList{QStringLiteral("own"), QStringLiteral("own")}));
}

// The clock is fixed at 14 July 2021 and the calendar shows the 20th, so an import that took the
// shown day would write 20 July 2021 instead of 3 March 2019.
TEST_F(MaintenanceFixture, ImportedEventsKeepTheirDaysWhateverDayTheCalendarShows)
{
    const qb::ScopedClockOverride clock(QDateTime(QDate(2021, 7, 14), QTime(9, 0)));
    for (DataStore::TableId id : {DataStore::ToDo, DataStore::Schedule}) {
        qb::Table &t = other.table(id);
        t.append();
        t.setValue(u"DATE", QDate(2019, 3, 3));
        t.setValue(u"SUBJECT", QStringLiteral("third of March"));
        t.post();
    }
    saveOther();
    qb::TMainForm &form = start();
    // The day is chosen before the import, so both imported tables are read while the calendar
    // shows 20 July.
    moduleWindow<qb::TCalendarForm>().selectDay(QDate(2021, 7, 20));

    addData(otherData(), {DataStore::ToDo, DataStore::Schedule});
    for (DataStore::TableId id : {DataStore::ToDo, DataStore::Schedule}) {
        qb::Table &t = form.dataStore().table(id);
        t.setFiltered(false);
        ASSERT_EQ(t.recordCount(), 1);
        EXPECT_EQ(t.valueAt(0, t.fieldIndex(u"DATE")).toDate(), QDate(2019, 3, 3));
    }
    // The guard was lowered again: a new event takes the day shown.
    qb::Table &todo = form.dataStore().toDoTable();
    // After the import, a record appended without a DATE gets the shown day, 20 July 2021, which
    // shows the import released its hold on dates.
    todo.append();
    todo.post();
    EXPECT_EQ(todo.value(u"DATE").toDate(), QDate(2021, 7, 20));
}

// States 1, 2, 3, 2 come back in order, and the attachment path comes back as the same bytes,
// though no file exists there.
TEST_F(MaintenanceFixture, ImportedMailStaysInItsMailFolders)
{
    qb::Table &src = other.mailTable();
    for (int state : {1, 2, 3, 2}) {
        src.append();
        src.setValue(u"STATE", state);
        src.setValue(u"SUBJECT", QStringLiteral("state %1").arg(state));
        src.setValue(u"ATTACHMENT", QByteArray("/nowhere/report.pdf"));
        src.post();
    }
    saveOther();
    qb::TMainForm &form = start();
    addData(otherData(), {DataStore::Mail});
    qb::Table &mail = form.dataStore().mailTable();
    mail.setFiltered(false);
    ASSERT_EQ(mail.recordCount(), 4);
    QList<int> states;
    for (int row = 0; row < 4; ++row) {
        states << mail.valueAt(row, mail.fieldIndex(u"STATE")).toInt();
        EXPECT_EQ(mail.valueAt(row, mail.fieldIndex(u"ATTACHMENT")).toByteArray(), QByteArray("/nowhere/report.pdf"));
    }
    EXPECT_EQ(states, (QList<int>{1, 2, 3, 2}));
}

// The source holds 4 × ProgressStep contacts plus "Last". The expected label "1000 of 2001"
// implies a step of 500, since 2001 = 4 × 500 + 1, and the cancel comes at 2 × 500 = 1000.
TEST_F(MaintenanceFixture, CancellingTheProgressKeepsWhatCameInAndTakesNoFurtherTable)
{
    const int total = 4 * int(qb::TableImport::ProgressStep);
    for (int n = 0; n < total; ++n)
        addContact(other.contactsTable(), QStringLiteral("Contact %1").arg(n));
    addContact(other.contactsTable(), QStringLiteral("Last"));
    other.notesTable().append();
    other.notesTable().post();
    saveOther();
    qb::TMainForm &form = start();
    QString label;
    // The observer is handed the progress dialog; once its value reaches two steps, it keeps the
    // label and cancels.
    maintenance().setProgressObserver([&](QProgressDialog &progress) {
        if (progress.value() >= 2 * qb::TableImport::ProgressStep) {
            label = progress.labelText();
            progress.cancel();
        }
    });

    addData(otherData(), {DataStore::Contacts, DataStore::Notes});
    EXPECT_EQ(label, QStringLiteral("Contacts: 1000 of 2001 records"));
    EXPECT_TRUE(boxes.isEmpty());
    qb::Table &contacts = form.dataStore().contactsTable();
    contacts.setFiltered(false);
    // Exactly the records counted before the cancel stay (1000 here), and no record is left in
    // editing.
    EXPECT_EQ(contacts.recordCount(), 2 * qb::TableImport::ProgressStep);
    EXPECT_FALSE(contacts.isEditing());
    // Notes come after contacts in the choice, so the cancel stopped the import before they were
    // read.
    EXPECT_EQ(form.dataStore().notesTable().recordCount(), 0);
    // The notes were never reached.
    EXPECT_EQ(folders(DataStore::Notes).tree().nodeCount(), 1);
    // The progress dialog is gone once addData returns.
    EXPECT_FALSE(form.findChild<QProgressDialog *>());
}

// The runner replaces the dialog's exec. It checks the dialog's first state and ticks boxes, then
// returns Rejected, so nothing is imported.
TEST_F(MaintenanceFixture, TheDialogStartsAtTheRootAndAddAllStandsForEveryTable)
{
    start();
    std::optional<QList<DataStore::TableId>> chosen;
    maintenance().setImportDialogRunner([&](qb::TImportForm &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Add data"));
        EXPECT_EQ(form.folder(), QDir::rootPath());
        EXPECT_TRUE(form.okButton()->isDefault());
        form.tableBox(DataStore::Notes)->setChecked(true);
        EXPECT_EQ(form.chosenTables(), (QList<DataStore::TableId>{DataStore::Notes}));
        // Add all greys out every single-table box; chosenTables then lists every table, and
        // unticking Add all enables the boxes again.
        form.allBox()->setChecked(true);
        for (DataStore::TableId id : DataStore::FileOrder)
            EXPECT_FALSE(form.tableBox(id)->isEnabled());
        chosen = form.chosenTables();
        form.allBox()->setChecked(false);
        EXPECT_TRUE(form.tableBox(DataStore::Mail)->isEnabled());
        return int(QDialog::Rejected);
    });
    action("MMImportItem")->trigger();
    ASSERT_TRUE(chosen);
    // Add all reports the full FileOrder list, not an empty one.
    EXPECT_EQ(*chosen, (QList<DataStore::TableId>{DataStore::FileOrder.begin(), DataStore::FileOrder.end()}));
    // Cancel: no folder made.
    EXPECT_EQ(folders(DataStore::Contacts).tree().nodeCount(), 1);
}

TEST_F(MaintenanceFixture, TheTreeOffersEveryFolderButTheTrash)
{
    // XDG_DATA_HOME points the generic data location at a scratch folder, so the Trash inside it
    // is the trash the form excludes.
    const QString dataHome = qbtest::makeScratchDir(QStringLiteral("data-home"));
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    // If the environment variable were ignored, the Trash below would not be the one the form
    // looks for, and the checks would prove nothing.
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), dataHome);
    ASSERT_TRUE(QDir().mkpath(dataHome + QStringLiteral("/Trash/files/Data")));
    ASSERT_TRUE(QDir().mkpath(dataHome + QStringLiteral("/.hidden/Data")));
    qb::TImportForm form;

    form.setFolder(dataHome + QStringLiteral("/.hidden/Data"));
    EXPECT_EQ(form.folder(), dataHome + QStringLiteral("/.hidden/Data"));
    EXPECT_TRUE(form.okButton()->isEnabled());
    form.setFolder(dataHome + QStringLiteral("/Trash/files/Data"));
    // A folder inside the trash is refused: folder() becomes empty and OK is disabled. A hidden
    // folder elsewhere is accepted.
    EXPECT_TRUE(form.folder().isEmpty());
    EXPECT_FALSE(form.okButton()->isEnabled());
    // Once its folder has been read, the trash has no row in the tree.
    QFileSystemModel &model = *form.dirModel();
    const QModelIndex trash = model.index(dataHome + QStringLiteral("/Trash"));
    // The model reads folders in the background, so the test waits for the trash row to be hidden.
    // .hidden is its sibling under the same parent and stays visible.
    ASSERT_TRUE(qbtest::waitUntil([&] { return form.dirTree()->isRowHidden(trash.row(), trash.parent()); }));
    EXPECT_FALSE(form.dirTree()->isRowHidden(model.index(dataHome + QStringLiteral("/.hidden")).row(), trash.parent()));
}
