#include "QbookFixture.h"

#include "data/DataStore.h"
#include "platform/system/UpdateNotification.h"
#include "shell/ModuleWindow.h"
#include "shell/TrayMode.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

using qb::DataStore;
using qb::Module;

using qbtest::fileBytes;

namespace {

int storedInt(const char *name)
{
    std::optional<qb::RegistryKey> key = qb::RegistryKey::open(qb::SettingsStore::keyPath());
    return key ? key->readInt(QString::fromLatin1(name)).value : -1;
}

// A tray-capable desktop for the length of a test.
struct FakeTray {
    FakeTray() { qb::TrayMode::setAvailabilityOverride(true); }
    ~FakeTray() { qb::TrayMode::setAvailabilityOverride(std::nullopt); }
};

} // namespace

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
    if (listener.isListening()) {
        EXPECT_TRUE(announced.count() > 0 || announced.wait(5000));
    }
}

TEST_F(QbookFixture, ClosingStoresTheWindowLayout)
{
    qb::TMainForm &form = start();
    form.setGeometry(33, 44, 720, 560);
    form.moduleWindow(Module::Notes)->setGeometry(12, 13, 400, 300);
    form.moduleWindow(Module::Mail)->showMinimized();
    form.close();
    const std::pair<const char *, int> expected[] = {
        {"WinState", 0}, {"WinL", 33},  {"WinT", 44},  {"WinW", 720},     {"WinH", 560},
        {"NWinL", 12},   {"NWinT", 13}, {"NWinW", 400}, {"NWinH", 300},    {"MWinState", 1},
        {"NWinState", 0},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(storedInt(name), value) << name;
}

TEST_F(QbookFixture, AFailedSaveIsReportedOnceAndTheProgramStillEnds)
{
    qb::TMainForm &form = start();
    for (DataStore::TableId id : DataStore::FileOrder) {
        form.dataStore().table(id).append();
        form.dataStore().table(id).post();
    }
    // A folder in place of the to-do file cannot be replaced by a file, even by root.
    const QString todo = DataStore::filePath(installDir, DataStore::ToDo);
    ASSERT_TRUE(QFile::remove(todo));
    ASSERT_TRUE(QDir().mkpath(todo + QStringLiteral("/blocker")));
    const QByteArray scheduleBefore = fileBytes(DataStore::filePath(installDir, DataStore::Schedule));
    form.setGeometry(61, 62, 700, 500);

    form.close();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("Unable to save data"));
    EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
    EXPECT_FALSE(form.isVisible());
    // The tables after the failing one were not written; the layout still was.
    EXPECT_EQ(fileBytes(DataStore::filePath(installDir, DataStore::Schedule)), scheduleBefore);
    EXPECT_EQ(storedInt("WinL"), 61);
    DataStore reread;
    reread.load(DataStore::Notes, installDir);
    EXPECT_EQ(reread.notesTable().recordCount(), 1);
}

TEST_F(QbookFixture, ShutdownRunsOnceWhateverClosesTheWindow)
{
    qb::TMainForm &form = start();
    const QString todo = DataStore::filePath(installDir, DataStore::ToDo);
    ASSERT_TRUE(QFile::remove(todo));
    ASSERT_TRUE(QDir().mkpath(todo + QStringLiteral("/blocker")));
    form.close();
    form.close();
    action("MMExitItem")->trigger();
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(QbookFixture, MinimisingWithTrayModeHidesTheWindowAndOpenRestoresIt)
{
    FakeTray tray;
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("MinimizeToTray"), 1));
    qb::TMainForm &form = start();
    form.showMinimized();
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
    emit form.trayMode().icon()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(form.isVisible());
}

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
        QTest::qWait(20);
        EXPECT_FALSE(form.trayMode().isActive());
        EXPECT_TRUE(form.isVisible());
        form.close();
        main.reset();
    }
    qb::TrayMode::setAvailabilityOverride(std::nullopt);
}
