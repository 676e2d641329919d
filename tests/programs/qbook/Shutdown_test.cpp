/*
 * Tests of how closing the main window ends the program. Each way of closing (the window's own
 * close, the exit item, the tray's exit item, an unattended close) is expected to lead into one
 * shutdown. That shutdown posts pending edits, writes every table and folder file, stores the
 * window layout under the settings key and announces the update. When a file cannot be written
 * (qbtest::blockFile puts something in its way), the recorded message box asks whether to keep the
 * program open or save a recovery copy, and the answer queued on boxes decides. Tests that switch
 * the tray on through the availability override clear it again before they end.
 */
#include "programs/qbook/fixture/QbookFixture.h"

#include "data/DataStore.h"
#include "data/FolderFile.h"
#include "data/RecoveryCopy.h"
#include "platform/system/Now.h"
#include "platform/system/UpdateNotification.h"
#include "shell/ModuleWindow.h"
#include "shell/TrayMode.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

using qb::DataStore;
using qb::ScopedClockOverride;

using qbtest::fileBytes;

namespace {

// Reads an integer the program stored under the settings key, or -1 when the key cannot be opened,
// so a missing key fails every comparison instead of matching by chance.
int storedInt(const char *name)
{
    std::optional<qb::RegistryKey> key = qb::RegistryKey::open(qb::SettingsStore::keyPath());
    return key ? key->readInt(QString::fromLatin1(name)).value : -1;
}

// A tray-capable desktop for the length of a test.
struct FakeTray {
    // Scoped: the constructor reports a tray as available, and the destructor clears the override.
    // The override is therefore gone even when an ASSERT leaves the test early.
    FakeTray() { qb::TrayMode::setAvailabilityOverride(true); }
    ~FakeTray() { qb::TrayMode::setAvailabilityOverride(std::nullopt); }
};

} // namespace

// The contact is appended and given a name but never posted, yet it is expected on disk after the
// close, so closing must post pending edits before it saves. An empty recorder shows that nothing
// was asked. The announcement check accepts a signal that arrived before the wait as well as one
// that arrives within five seconds.
TEST_F(QbookFixture, ClosingPostsAndSavesEveryTableAndAnnouncesIt)
{
    qbtest::usePrivateSessionBus();
    qb::UpdateNotificationListener listener;
    QSignalSpy announced(&listener, &qb::UpdateNotificationListener::notified);
    qb::TMainForm &form = start();
    qb::Table &contacts = form.dataStore().contactsTable();
    contacts.append();
    contacts.setValue(u"NAME", QStringLiteral("Pending at exit"));   // left in insert state
    qb::Table &mail = form.dataStore().mailTable();
    mail.append();
    mail.post();

    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(boxes.isEmpty());

    DataStore reread;
    reread.loadAll(installDir);
    ASSERT_EQ(reread.contactsTable().recordCount(), 1);
    EXPECT_EQ(reread.contactsTable().value(u"NAME").toString(), QStringLiteral("Pending at exit"));
    EXPECT_EQ(reread.mailTable().recordCount(), 1);
    if (!listener.isListening())
        GTEST_SKIP() << "no session bus to listen on: the announcement was not checked";
    EXPECT_TRUE(announced.count() > 0 || announced.wait(5000));
}

// Expected values: the main window's normal geometry with WinState 0, the Notes window (N prefix)
// at its set geometry with state 0, and the minimised Mail window (M prefix) stored with state 1.
TEST_F(QbookFixture, ClosingStoresTheWindowLayout)
{
    qb::TMainForm &form = start();
    form.setGeometry(33, 44, 720, 560);
    form.moduleWindow(QStringLiteral("TNotesForm"))->setGeometry(12, 13, 400, 300);
    form.moduleWindow(QStringLiteral("TMailForm"))->showMinimized();
    form.close();
    const std::pair<const char *, int> expected[] = {
        {"WinState", 0}, {"WinL", 33},  {"WinT", 44},  {"WinW", 720},     {"WinH", 560},
        {"NWinL", 12},   {"NWinT", 13}, {"NWinW", 400}, {"NWinH", 300},    {"MWinState", 1},
        {"NWinState", 0},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(storedInt(name), value) << name;
}

namespace {

// Appends and posts one empty record in each table in DataStore::FileOrder, so that every table
// has something to write when the program closes.
void addARecordToEveryTable(qb::TMainForm &form)
{
    for (DataStore::TableId id : DataStore::FileOrder) {
        form.dataStore().table(id).append();
        form.dataStore().table(id).post();
    }
}

// Subfolders of the recovery root, sorted by name; an empty list when no copy was made.
QStringList recoveryFolders()
{
    return QDir(qb::recoveryRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Only the to-do file is blocked. Answering Retry, shown as "Keep open", must leave the form
// running with its edits. The other tables must already be written and no recovery copy made. A
// later close, once the way is clear, must save without asking again.
TEST_F(QbookFixture, AFailedSaveWritesTheOtherTablesAndKeepOpenLetsTheUserCloseAgainLater)
{
    qb::TMainForm &form = start();
    addARecordToEveryTable(form);
    const QString todo = DataStore::filePath(installDir, DataStore::ToDo);
    ASSERT_TRUE(qbtest::blockFile(todo));
    boxes.queueAnswer(QMessageBox::Retry);

    form.close();
    // Exactly one box, the question: keeping open shows nothing further.
    ASSERT_EQ(boxes.count(), 1);
    const qb::MessageBoxCall &ask = boxes.last();
    EXPECT_EQ(ask.caption, QStringLiteral("Quillbook"));
    EXPECT_TRUE(ask.text.startsWith(QStringLiteral("Unable to save data\n"))) << ask.text.toStdString();
    EXPECT_TRUE(ask.text.contains(QStringLiteral("To-do list: "))) << ask.text.toStdString();
    EXPECT_TRUE(ask.text.contains(todo)) << ask.text.toStdString();
    EXPECT_EQ(ask.icon, QMessageBox::Critical);
    EXPECT_EQ(ask.buttons, QMessageBox::Retry | QMessageBox::Save);
    EXPECT_EQ(ask.buttonTexts.value(QMessageBox::Retry), QStringLiteral("Keep open"));
    EXPECT_EQ(ask.buttonTexts.value(QMessageBox::Save), QStringLiteral("Save copy and quit"));

    // Kept open, with the edits; every other table is on disk already.
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isShuttingDown());
    EXPECT_EQ(form.dataStore().toDoTable().recordCount(), 1);
    DataStore reread;
    for (DataStore::TableId id : DataStore::FileOrder) {
        if (id == DataStore::ToDo)
            continue;
        reread.load(id, installDir);
        EXPECT_EQ(reread.table(id).recordCount(), 1) << id;
    }
    EXPECT_TRUE(recoveryFolders().isEmpty());

    // The user clears the way and closes again: everything is saved, nothing more is asked.
    ASSERT_TRUE(qbtest::unblockFile(todo));
    // The box count stays at 1 after this close, so a save that succeeds asks nothing.
    form.close();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_FALSE(form.isVisible());
    reread.load(DataStore::ToDo, installDir);
    EXPECT_EQ(reread.toDoTable().recordCount(), 1);
}

// The schedule table gets a second record, so a copy holding 2 records shows that the recovery
// copy is written from the table in memory. Blocking both the schedule file and the contacts
// folder file puts both names into the question.
TEST_F(QbookFixture, SaveCopyAndQuitPutsTheUnsavedTablesAndFoldersIntoAPrivateRecoveryFolder)
{
    // The clock is fixed so that the recovery folder's name, built from the date and time, can be
    // checked exactly.
    ScopedClockOverride clock(QDateTime(QDate(2026, 12, 13), QTime(9, 41, 5)));
    qb::TMainForm &form = start();
    addARecordToEveryTable(form);
    form.dataStore().scheduleTable().append();
    form.dataStore().scheduleTable().post();
    const QString schedule = DataStore::filePath(installDir, DataStore::Schedule);
    const QString folders = qb::folderFilePath(installDir, QStringLiteral("contacts.fld"));
    ASSERT_TRUE(qbtest::blockFile(schedule));
    ASSERT_TRUE(qbtest::blockFile(folders));
    form.setGeometry(61, 62, 700, 500);
    boxes.queueAnswer(QMessageBox::Save);

    form.close();
    EXPECT_FALSE(form.isVisible());
    // Two boxes: the question, then an information box that gives the copy's path.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.calls()[0].text.contains(QStringLiteral("Schedule: ")));
    EXPECT_TRUE(boxes.calls()[0].text.contains(QStringLiteral("folders: ")));
    const QString copy = qb::recoveryRoot() + QStringLiteral("/2026-12-13_09-41-05");
    EXPECT_EQ(boxes.last().icon, QMessageBox::Information);
    EXPECT_TRUE(boxes.last().text.contains(copy)) << boxes.last().text.toStdString();

    EXPECT_EQ(recoveryFolders(), QStringList{QStringLiteral("2026-12-13_09-41-05")});
    // Group and other permission bits. Masking with them must leave nothing, so only the owner can
    // use the copy and the recovery root.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(copy).permissions() & others, QFileDevice::Permissions()); // private to the user
    EXPECT_EQ(QFileInfo(qb::recoveryRoot()).permissions() & others, QFileDevice::Permissions());
    // Only the files that failed are copied, plus a README; tables that were saved normally are
    // not in the copy.
    EXPECT_EQ(QDir(copy).entryList(QDir::Files, QDir::Name),
              (QStringList{u"README.txt"_s, u"contacts.fld"_s, u"csched.dat"_s}));
    qb::Table copied(DataStore::schema(DataStore::Schedule));
    copied.loadFromFile(copy + QStringLiteral("/csched.dat"));
    EXPECT_EQ(copied.recordCount(), 2);
    EXPECT_EQ(fileBytes(copy + QStringLiteral("/contacts.fld")), QByteArray("All\r\n"));
    // The rest of the shutdown ran: the layout was stored, the other tables written.
    EXPECT_EQ(storedInt("WinL"), 61);
    DataStore reread;
    reread.load(DataStore::Notes, installDir);
    EXPECT_EQ(reread.notesTable().recordCount(), 1);
    // An orderly quit told the user already: the next start says nothing.
    EXPECT_FALSE(qb::takeRecoveryNotice().has_value());
}

// An unattended close asks nothing and still writes the copy. The path is then reported once, as a
// warning, by the next start. A third start shows no box, so the notice is taken only once.
TEST_F(QbookFixture, AnUnattendedCloseWritesTheRecoveryCopyWithoutAskingAndTheNextStartSaysWhere)
{
    {
        qb::TMainForm &form = start();
        addARecordToEveryTable(form);
        ASSERT_TRUE(qbtest::blockFile(DataStore::filePath(installDir, DataStore::Mail)));
        form.closeUnattended();
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(boxes.isEmpty());
    const QStringList copies = recoveryFolders();
    ASSERT_EQ(copies.size(), 1);
    const QString copy = qb::recoveryRoot() + QLatin1Char('/') + copies[0];
    EXPECT_TRUE(QFile::exists(copy + QStringLiteral("/mail.dat")));
    // Destroys the closed form before the program is started again in the same test.
    main.reset();

    // The copy is what the program held: put back, it opens like any table file.
    const QString mail = DataStore::filePath(installDir, DataStore::Mail);
    // The mail file is cleared of its block and replaced by the copy. A start that loads 1 mail
    // record shows that the copy has the table file format.
    ASSERT_TRUE(qbtest::unblockFile(mail));
    ASSERT_TRUE(QFile::copy(copy + QStringLiteral("/mail.dat"), mail));
    start();
    EXPECT_EQ(main->dataStore().mailTable().recordCount(), 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes.last().text.contains(copy)) << boxes.last().text.toStdString();
    main->close();
    main.reset();

    // The recorder is emptied, so any box at the third start would show that the notice was given
    // twice.
    boxes.clear();
    start();
    EXPECT_TRUE(boxes.isEmpty());
}

// Two closes and the exit item together must still give only the question and the box that says
// where the copy went, with one recovery folder, so the shutdown sequence runs once.
TEST_F(QbookFixture, ShutdownRunsOnceWhateverClosesTheWindow)
{
    qb::TMainForm &form = start();
    ASSERT_TRUE(qbtest::blockFile(DataStore::filePath(installDir, DataStore::ToDo)));
    boxes.queueAnswer(QMessageBox::Save);
    form.close();
    form.close();
    action("MMExitItem")->trigger();
    EXPECT_EQ(boxes.count(), 2); // the question and where the copy went
    EXPECT_EQ(recoveryFolders().size(), 1);
}

TEST_F(QbookFixture, MinimisingWithTrayModeHidesTheWindowAndOpenRestoresIt)
{
    FakeTray tray;
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("MinimizeToTray"), 1));
    qb::TMainForm &form = start();
    form.showMinimized();
    // Entering the tray happens after the minimise completes, so the test waits for it rather than
    // checking at once.
    ASSERT_TRUE(qbtest::waitUntil([&] { return form.trayMode().isActive(); }));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.trayMode().icon()->isVisible());
    EXPECT_EQ(form.trayMode().icon()->toolTip(), QStringLiteral("Quillbook"));
    EXPECT_EQ(form.trayMode().popupMenu()->defaultAction(), form.trayMode().openItem());

    form.trayMode().openItem()->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
    EXPECT_FALSE(form.trayMode().isActive());
    EXPECT_FALSE(form.trayMode().icon()->isVisible());

    // Double-clicking the icon restores as well.
    form.showMinimized();
    ASSERT_TRUE(qbtest::waitUntil([&] { return form.trayMode().isActive(); }));
    // Emitting activated directly stands in for the user double-clicking the tray icon.
    emit form.trayMode().icon()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(form.isVisible());
}

// The note is appended but not posted. Finding it on disk after the tray's exit item shows that
// this exit posts and saves like any close.
TEST_F(QbookFixture, ExitFromTheTraySavesLikeAnyClose)
{
    FakeTray tray;
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("MinimizeToTray"), 1));
    qb::TMainForm &form = start();
    form.dataStore().notesTable().append();
    form.dataStore().notesTable().setValue(u"SUBJECT", QStringLiteral("from the tray"));
    form.showMinimized();
    ASSERT_TRUE(qbtest::waitUntil([&] { return form.trayMode().isActive(); }));

    form.trayMode().exitItem()->trigger();
    EXPECT_TRUE(form.isShuttingDown());
    EXPECT_FALSE(form.trayMode().icon()->isVisible());
    DataStore reread;
    reread.load(DataStore::Notes, installDir);
    ASSERT_EQ(reread.notesTable().recordCount(), 1);
    EXPECT_EQ(reread.notesTable().value(u"SUBJECT").toString(), QStringLiteral("from the tray"));
}

// Two cases must both leave minimising ordinary: the setting off with a tray available, and the
// setting on with no tray. The override is cleared after the loop.
TEST_F(QbookFixture, WithoutTrayModeOrWithoutATrayMinimisingStaysOrdinary)
{
    struct Case {
        bool setting;
        bool trayAvailable;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.setting);
        qb::TrayMode::setAvailabilityOverride(c.trayAvailable);
        settingsKey().writeInt(QStringLiteral("MinimizeToTray"), c.setting ? 1 : 0);
        qb::TMainForm &form = start();
        form.show();
        form.showMinimized();
        // The tray rule runs from the queue once the minimise is done; a marker queued behind it
        // shows when it has had its turn.
        bool queueRan = false;
        QTimer::singleShot(0, &form, [&] { queueRan = true; });
        ASSERT_TRUE(qbtest::waitUntil([&] { return queueRan; }));
        EXPECT_FALSE(form.trayMode().isActive());
        EXPECT_TRUE(form.isVisible());
        form.close();
        main.reset();
    }
    qb::TrayMode::setAvailabilityOverride(std::nullopt);
}
