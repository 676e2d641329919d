/*
 * Tests qb::SettingsStore, which moves the program's Settings to and from a RegistryKey kept under
 * a per-test configuration folder. SetUp points XDG_CONFIG_HOME at a fresh scratch directory, so
 * each test starts with no key, and message boxes raised are collected in m_boxes for checking.
 * Tests put values into the key directly, call read, writePreferences, writeLayout, writeAutoSave
 * or readSplash, and compare the stored names, their order and types, and the Settings read back.
 * Further cases cover wrong-typed values, the scrambled mail password, and how often a batch
 * replaces the backing file.
 */
#include "shell/SettingsStore.h"

#include "platform/registry/RegistryKey.h"
#include "platform/system/MessageBoxRecorder.h"
#include "shell/Encryptit.h"
#include "support/FileEvents.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include <sys/inotify.h>

using namespace Qt::StringLiterals;

namespace {

using qb::RegistryKey;
using qb::Settings;
namespace Store = qb::SettingsStore;

// 30 window values, five per window in the order state, left, top, width, height, for the main,
// contacts, notes, calendar, calls and mail windows; the layout is stored in this order and then
// kPanelValues.
const QStringList kWindowValues{
    u"WinState"_s,    u"WinL"_s,     u"WinT"_s,     u"WinW"_s,     u"WinH"_s,     u"CWinState"_s, u"CWinL"_s,    u"CWinT"_s,
    u"CWinW"_s,       u"CWinH"_s,    u"NWinState"_s, u"NWinL"_s,   u"NWinT"_s,    u"NWinW"_s,     u"NWinH"_s,    u"CldWinState"_s,
    u"CldWinL"_s,     u"CldWinT"_s,  u"CldWinW"_s,  u"CldWinH"_s,  u"ClWinState"_s, u"ClWinL"_s,  u"ClWinT"_s,   u"ClWinW"_s,
    u"ClWinH"_s,      u"MWinState"_s, u"MWinL"_s,   u"MWinT"_s,    u"MWinW"_s,    u"MWinH"_s};
// The eight panel position values, stored after all window values.
const QStringList kPanelValues{u"ContactsPos"_s, u"OverviewPos"_s, u"NotesPos"_s,    u"NotesTreePos"_s,
                               u"MailPos"_s,     u"SchedulePos"_s, u"CalendarPos"_s, u"CallsPos"_s};

class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_config = qbtest::makeScratchDir(QStringLiteral("config"));
        // Store calls look the folder up when they run, which is why the unwritable-folder test
        // can change this variable later and move the store.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
    }

    static RegistryKey key()
    {
        // Fails the test if the key is missing; the create fallback only keeps the return well
        // formed so the test can continue.
        auto k = RegistryKey::open(Store::keyPath());
        EXPECT_TRUE(k.has_value());
        return k ? *k : *RegistryKey::create(Store::keyPath());
    }

    static RegistryKey emptyKey()
    {
        // Every use comes in a fresh folder before any store call, so the key it creates starts
        // with no values.
        auto k = RegistryKey::create(Store::keyPath());
        EXPECT_TRUE(k.has_value());
        return *k;
    }

    static Settings readFresh()
    {
        Settings s;
        // read fills s in place and, on a first start, also creates the key with its defaults, so
        // this helper can change the store.
        Store::read(s);
        return s;
    }

    // The path Settings ends up with when Path is missing, empty or not stored as text.
    static QString programFolder() { return QCoreApplication::applicationDirPath(); }

    // Each failure case here expects exactly one critical box with the store's caption and its
    // registry error text.
    static void expectRegistryError(const qb::ScopedMessageBoxRecorder &boxes)
    {
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
        EXPECT_EQ(boxes.last().text, QStringLiteral("Error in system registry"));
        EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
    }

    // Every preference changed from its default, to see them all go to the store and back.
    static Settings changedPreferences()
    {
        Settings s;
        s.autoSave = false;
        s.splash = false;
        s.minimizeToTray = true;
        s.pulseDial = false;
        s.useCityPrefics = true;
        s.cityPrefics = QStringLiteral("8");
        s.useOutPrefics = true;
        s.outPrefics = QStringLiteral("9");
        s.mailUser = QStringLiteral("ivan");
        // Cyrillic letters and quotes check that the password survives UTF-8 encoding, scrambling
        // and hex storage.
        s.mailPass = QStringLiteral("Пароль \"1\"");
        s.popMailHost = QStringLiteral("pop.example.org");
        s.popMailPort = 995;
        s.smtpMailHost = QStringLiteral("smtp.example.org");
        s.smtpMailPort = 587;
        s.smtpMailSender = QStringLiteral("Ivan Petrov");
        s.smtpMailAddress = QStringLiteral("ivan@example.org");
        s.mailDeleteOnRead = false;
        s.mailDisconnect = true;
        s.mailUseMAPI = true;
        s.syncHost = QStringLiteral("time.example.org");
        return s;
    }

    QString m_config;
    qb::ScopedMessageBoxRecorder m_boxes;
};

TEST_F(SettingsStoreTest, FirstStartCreatesTheKeyWithTheDefaultsInOrder)
{
    const Settings s = readFresh();

    // First start writes Path and the preferences, then every layout value, with MinimizeToTray
    // last; this list has no MailPassKey, MailPass or TZLI values, and its Splash position differs
    // from writePreferences's order.
    const QStringList expected = QStringList{u"Path"_s, u"AutoSave"_s, u"Splash"_s, u"PulseDial"_s, u"UseCityPrefics"_s,
                                             u"UseOutPrefics"_s, u"CityPrefics"_s, u"OutPrefics"_s, u"MailUser"_s,
                                             u"POPMailHost"_s, u"SMTPMailHost"_s, u"SMTPMailSender"_s, u"SMTPMailAddress"_s,
                                             u"POPMailPort"_s, u"SMTPMailPort"_s, u"MailDeleteOnRead"_s, u"MailDisconnect"_s,
                                             u"MailUseMAPI"_s, u"SyncHost"_s}
        + kWindowValues + kPanelValues + QStringList{u"MinimizeToTray"_s};
    const RegistryKey k = key();
    EXPECT_EQ(k.valueNames(), expected);

    // Spot checks of the stored defaults; flags are stored as the numbers 1 and 0.
    const std::pair<const char *, int> numbers[] = {
        {"AutoSave", 1},   {"Splash", 1},       {"PulseDial", 1},       {"UseCityPrefics", 0},
        {"POPMailPort", 110}, {"SMTPMailPort", 25}, {"MailDeleteOnRead", 1}, {"MailUseMAPI", 0},
        {"WinL", 20},      {"WinW", 600},       {"WinH", 400},          {"CWinL", 110},
        {"NWinT", 90},     {"CldWinL", 70},     {"ClWinT", 50},         {"MWinL", 30},
        {"MWinW", 700},    {"MWinH", 500},      {"ContactsPos", 219},   {"OverviewPos", 170},
        {"NotesTreePos", 100}, {"MailPos", 118}, {"SchedulePos", 217},  {"CalendarPos", 242},
        {"CallsPos", 245}, {"MinimizeToTray", 0}};
    for (const auto &[name, value] : numbers) {
        const auto r = k.readInt(QString::fromLatin1(name));
        EXPECT_TRUE(r.ok() && r.value == value) << name << " = " << r.value;
    }
    // Path is stored as an empty string, yet the Settings read back hold the program folder, as
    // defaults.path shows below.
    EXPECT_EQ(k.readString(u"Path"_s).value, QString());
    EXPECT_TRUE(k.readString(u"Path"_s).ok());
    EXPECT_EQ(k.readString(u"SyncHost"_s).value, QStringLiteral("time.nist.gov"));

    Settings defaults;
    defaults.path = programFolder();
    EXPECT_EQ(s, defaults);
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(SettingsStoreTest, SecondStartKeepsTheValuesTheFirstDidNotWrite)
{
    // The first read creates the key, and the two writes then act as changes made after that run.
    readFresh();
    RegistryKey k = key();
    ASSERT_TRUE(k.writeInt(u"Splash"_s, 0));
    ASSERT_TRUE(k.writeInt(u"MinimizeToTray"_s, 1));

    const Settings s = readFresh();
    // mailPass, mailPassKey and the TZLI values were never written on first start, so they come
    // back as the Settings defaults: empty, kDefaultMailPassKey and 38 each.
    EXPECT_EQ(s.mailPass, QString());
    EXPECT_EQ(s.mailPassKey, Settings::kDefaultMailPassKey);
    EXPECT_EQ(s.tzli, (std::array<int, 4>{38, 38, 38, 38}));
    EXPECT_FALSE(s.splash);
    EXPECT_TRUE(s.minimizeToTray);
    EXPECT_EQ(s.syncHost, QStringLiteral("time.nist.gov"));
    // readSplash sees the same stored 0 as the full read.
    EXPECT_FALSE(Store::readSplash());
    EXPECT_TRUE(m_boxes.isEmpty());
}

struct PathCase {
    const char *label;
    std::function<void(RegistryKey &)> store;
    QString expected; // empty: the program's folder
};

void PrintTo(const PathCase &c, std::ostream *os) { *os << c.label; }

class InstallationPath : public SettingsStoreTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(InstallationPath, ResolvesToTheStoredFolderOrTheProgramFolder)
{
    RegistryKey k = emptyKey();
    GetParam().store(k);
    // An empty expected value means the program folder, which is known only at run time, so it is
    // filled in here.
    const QString expected = GetParam().expected.isEmpty() ? programFolder() : GetParam().expected;
    EXPECT_EQ(readFresh().path, expected);
    // Whichever way it resolves, the path carries no trailing slash.
    EXPECT_FALSE(expected.endsWith(QLatin1Char('/')));
}

// Only non-empty text is used; an empty string, a missing value and a number all give the program
// folder.
INSTANTIATE_TEST_SUITE_P(
    Paths, InstallationPath,
    ::testing::Values(PathCase{"StoredFolder", [](RegistryKey &k) { k.writeString(u"Path"_s, u"/srv/quillbook"_s); },
                               QStringLiteral("/srv/quillbook")},
                      PathCase{"StoredEmpty", [](RegistryKey &k) { k.writeString(u"Path"_s, QString()); }, {}},
                      PathCase{"Missing", [](RegistryKey &) {}, {}},
                      PathCase{"WrongType", [](RegistryKey &k) { k.writeInt(u"Path"_s, 5); }, {}}),
    [](const auto &info) { return std::string(info.param.label); });

struct WrongTypeCase {
    const char *name;
    bool asText; // stored as text where a number belongs, else as a number where text belongs
};

void PrintTo(const WrongTypeCase &c, std::ostream *os) { *os << c.name; }

class WrongTypeValue : public SettingsStoreTest, public ::testing::WithParamInterface<WrongTypeCase> {};

TEST_P(WrongTypeValue, KeepsItsDefaultAndLaterValuesAreStillRead)
{
    RegistryKey k = emptyKey();
    const QString name = QString::fromLatin1(GetParam().name);
    if (GetParam().asText)
        ASSERT_TRUE(k.writeString(name, QStringLiteral("0")));
    else
        ASSERT_TRUE(k.writeInt(name, 0));
    // Stored before the broken value in the file, read after it.
    ASSERT_TRUE(k.writeInt(u"MinimizeToTray"_s, 1));
    // TZLI4 fills tzli[3], so the TZLI values are numbered from 1.
    ASSERT_TRUE(k.writeInt(u"TZLI4"_s, 5));
    // A binary CallsPos is also of the wrong type and leaves callsPos at its default.
    ASSERT_TRUE(k.writeBinary(u"CallsPos"_s, QByteArray(4, '\0')));

    Settings expected;
    expected.path = programFolder();
    // Missing text reads empty but wrong-typed text keeps its default, so syncHost keeps its
    // default only in the SyncHost case.
    if (name != QLatin1StringView("SyncHost"))
        expected.syncHost.clear(); // missing text reads as empty
    expected.minimizeToTray = true;
    expected.tzli[3] = 5;
    EXPECT_EQ(readFresh(), expected);
}

// Numbers are broken by storing the text "0" and texts by storing the number 0; MailPassKey and
// TZLI1 cover fields that first start does not write.
INSTANTIATE_TEST_SUITE_P(Values, WrongTypeValue,
                         ::testing::Values(WrongTypeCase{"AutoSave", true}, WrongTypeCase{"PulseDial", true},
                                           WrongTypeCase{"WinState", true}, WrongTypeCase{"CWinL", true},
                                           WrongTypeCase{"ContactsPos", true}, WrongTypeCase{"POPMailPort", true},
                                           WrongTypeCase{"MailPassKey", true}, WrongTypeCase{"TZLI1", true},
                                           WrongTypeCase{"CityPrefics", false}, WrongTypeCase{"MailUser", false},
                                           WrongTypeCase{"MailPass", false},
                                           WrongTypeCase{"SyncHost", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, MissingTextReadsEmptyAndAnyNonZeroNumberIsTrue)
{
    RegistryKey k = emptyKey();
    // Splash 2 and MailUseMAPI -1 both read as true, so the rule is "not zero" rather than "equals
    // 1".
    const std::pair<const char *, int> flags[] = {{"AutoSave", 0}, {"Splash", 2}, {"MailUseMAPI", -1},
                                                  {"MailDisconnect", 1}, {"PulseDial", 0}};
    for (const auto &[name, value] : flags)
        ASSERT_TRUE(k.writeInt(QString::fromLatin1(name), value));
    const Settings s = readFresh();
    EXPECT_FALSE(s.autoSave);
    EXPECT_TRUE(s.splash);
    EXPECT_TRUE(s.mailUseMAPI);
    EXPECT_TRUE(s.mailDisconnect);
    EXPECT_FALSE(s.pulseDial);
    EXPECT_TRUE(s.mailDeleteOnRead); // missing: default
    EXPECT_EQ(s.syncHost, QString()); // missing text: empty
    // A missing number keeps its default, 110 here, unlike missing text.
    EXPECT_EQ(s.popMailPort, 110);
}

TEST_F(SettingsStoreTest, PreferencesAreWrittenInOrderAndReadBack)
{
    RegistryKey k = emptyKey();
    ASSERT_TRUE(k.writeInt(u"CWinL"_s, 7)); // a layout value that writing preferences leaves alone
    ASSERT_TRUE(k.writeInt(u"TZLI2"_s, 12));
    const Settings written = changedPreferences();
    Store::writePreferences(written);

    // Values already present keep their places and the new ones follow in writePreferences's own
    // order: Splash after OutPrefics, MailPassKey just before MailPass, MinimizeToTray last.
    EXPECT_EQ(key().valueNames(),
              (QStringList{u"CWinL"_s, u"TZLI2"_s, u"AutoSave"_s, u"PulseDial"_s, u"UseCityPrefics"_s, u"UseOutPrefics"_s,
                           u"CityPrefics"_s, u"OutPrefics"_s, u"Splash"_s, u"MailUser"_s, u"MailPassKey"_s, u"MailPass"_s,
                           u"POPMailHost"_s, u"SMTPMailHost"_s, u"SMTPMailSender"_s, u"SMTPMailAddress"_s, u"POPMailPort"_s,
                           u"SMTPMailPort"_s, u"MailDeleteOnRead"_s, u"MailDisconnect"_s, u"MailUseMAPI"_s, u"SyncHost"_s,
                           u"MinimizeToTray"_s}));
    EXPECT_EQ(key().readInt(u"MailDisconnect"_s).value, 1);
    EXPECT_EQ(key().readInt(u"PulseDial"_s).value, 0);

    Settings expected = written;
    expected.path = programFolder();
    // The stored CWinL of 7 becomes the contacts window's left edge, and TZLI2 fills tzli[1].
    expected.contactsWindow.left = 7;
    expected.tzli[1] = 12;
    EXPECT_EQ(readFresh(), expected);
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(SettingsStoreTest, LayoutIsWrittenInOrderAndReadBack)
{
    emptyKey();
    Settings written;
    // Fields are state, left, top, width, height; a left of -4 shows a negative position is stored
    // as it is.
    written.mainWindow = {2, -4, 3, 1024, 768};
    written.contactsWindow = {1, 1, 2, 3, 4};
    written.notesWindow = {0, 5, 6, 7, 8};
    written.calendarWindow = {2, 9, 10, 11, 12};
    written.callsWindow = {0, 13, 14, 15, 16};
    written.mailWindow = {1, 17, 18, 19, 20};
    written.contactsPos = 301;
    written.overviewPos = 302;
    written.notesPos = 303;
    written.notesTreePos = 304;
    written.mailPos = 305;
    written.schedulePos = 306;
    written.calendarPos = 307;
    written.callsPos = 308;
    // A preference set here must not reach the store; the name check below finds only layout
    // values.
    written.mailUser = QStringLiteral("not a layout value");
    Store::writeLayout(written);

    const RegistryKey k = key();
    EXPECT_EQ(k.valueNames(), kWindowValues + kPanelValues);
    EXPECT_EQ(k.readInt(u"WinL"_s).value, -4);
    // CldWin is the calendar window, whose height was set to 12.
    EXPECT_EQ(k.readInt(u"CldWinH"_s).value, 12);
    EXPECT_EQ(k.readInt(u"CallsPos"_s).value, 308);

    const Settings s = readFresh();
    EXPECT_EQ(s.mainWindow, written.mainWindow);
    EXPECT_EQ(s.contactsWindow, written.contactsWindow);
    EXPECT_EQ(s.notesWindow, written.notesWindow);
    EXPECT_EQ(s.calendarWindow, written.calendarWindow);
    EXPECT_EQ(s.callsWindow, written.callsWindow);
    EXPECT_EQ(s.mailWindow, written.mailWindow);
    EXPECT_EQ((std::array{s.contactsPos, s.overviewPos, s.notesPos, s.notesTreePos, s.mailPos, s.schedulePos,
                          s.calendarPos, s.callsPos}),
              (std::array{301, 302, 303, 304, 305, 306, 307, 308}));
    EXPECT_TRUE(m_boxes.isEmpty());
}

// Shutdown writes 38 values and the dialog 21: each batch takes the lock once and replaces
// the file once, instead of once per value.
TEST_F(SettingsStoreTest, EachBatchReplacesTheFileOnceWithAllItsValues)
{
    struct Batch {
        const char *label;
        std::function<void(const Settings &)> write;
        QStringList names;
    };
    const Batch batches[] = {
        {"Layout", &Store::writeLayout, kWindowValues + kPanelValues},
        {"Preferences", &Store::writePreferences,
         {u"AutoSave"_s, u"PulseDial"_s, u"UseCityPrefics"_s, u"UseOutPrefics"_s, u"CityPrefics"_s, u"OutPrefics"_s, u"Splash"_s,
          u"MailUser"_s, u"MailPassKey"_s, u"MailPass"_s, u"POPMailHost"_s, u"SMTPMailHost"_s, u"SMTPMailSender"_s,
          u"SMTPMailAddress"_s, u"POPMailPort"_s, u"SMTPMailPort"_s, u"MailDeleteOnRead"_s, u"MailDisconnect"_s, u"MailUseMAPI"_s,
          u"SyncHost"_s, u"MinimizeToTray"_s}},
    };
    Settings written = changedPreferences();
    written.mainWindow = {2, 11, 12, 13, 14};
    written.mailWindow = {1, 15, 16, 17, 18};
    written.callsPos = 99;
    emptyKey();
    for (const Batch &batch : batches) {
        SCOPED_TRACE(batch.label);
        // A fresh watcher for each batch makes each count cover that batch alone; the store's file
        // lives in this subfolder of the configuration folder.
        qbtest::FileEvents events(m_config + QStringLiteral("/Veltrane"));
        ASSERT_TRUE(events.isWatching());

        batch.write(written);

        const QList<qbtest::FileEvents::Event> seen = events.take();
        int replaced = 0, tempWrites = 0;
        for (const qbtest::FileEvents::Event &e : seen) {
            // The file is replaced by renaming a finished temporary file onto it: IN_MOVED_TO
            // names the final file, IN_CLOSE_WRITE the temporary one, and one of each is expected
            // per batch.
            replaced += (e.mask & IN_MOVED_TO) && e.name == QStringLiteral("Quillbook.reg");
            tempWrites += (e.mask & IN_CLOSE_WRITE) != 0 && e.name.startsWith(QStringLiteral("Quillbook.reg.tmp"));
        }
        EXPECT_EQ(replaced, 1);
        EXPECT_EQ(tempWrites, 1);
        const RegistryKey k = key();
        // Every value of the batch must be present after its single replacement.
        for (const QString &name : batch.names)
            EXPECT_TRUE(k.hasValue(name)) << qPrintable(name);
    }
    // Values from both batches read back together, so the second replacement kept the first
    // batch's values.
    const Settings back = readFresh();
    EXPECT_EQ(back.mainWindow, written.mainWindow);
    EXPECT_EQ(back.mailWindow, written.mailWindow);
    EXPECT_EQ(back.callsPos, 99);
    EXPECT_EQ(back.mailPass, written.mailPass);
    EXPECT_EQ(back.syncHost, written.syncHost);
    EXPECT_EQ(back.popMailPort, 995);
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(SettingsStoreTest, WritingWithoutTheKeyShowsTheRegistryErrorAndCreatesNothing)
{
    // No key exists yet: each write raises one registry error box and, unlike read, creates no
    // key.
    Store::writePreferences(changedPreferences());
    expectRegistryError(m_boxes);
    m_boxes.clear();
    Store::writeLayout(Settings());
    expectRegistryError(m_boxes);
    EXPECT_FALSE(RegistryKey::open(Store::keyPath()));
}

TEST_F(SettingsStoreTest, AutoSaveIsWrittenAloneAndSilently)
{
    Store::writeAutoSave(false); // no key: ignored
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_FALSE(RegistryKey::open(Store::keyPath()));

    RegistryKey k = emptyKey();
    Store::writeAutoSave(false);
    // Only AutoSave is written, and a second call overwrites the same value.
    EXPECT_EQ(key().valueNames(), QStringList{u"AutoSave"_s});
    EXPECT_EQ(key().readInt(u"AutoSave"_s).value, 0);
    Store::writeAutoSave(true);
    EXPECT_EQ(key().readInt(u"AutoSave"_s).value, 1);
}

TEST_F(SettingsStoreTest, UnwritableFolderShowsTheRegistryErrorAndKeepsTheDefaults)
{
    // A plain file where the configuration folder should be means the store's folder cannot be
    // created.
    const QString blocker = m_config + QStringLiteral("/blocker");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker));

    Settings defaults;
    defaults.path = programFolder();
    // read raises the error box yet still returns the defaults, program folder included.
    EXPECT_EQ(readFresh(), defaults);
    expectRegistryError(m_boxes);
    EXPECT_TRUE(Store::readSplash());
}

TEST_F(SettingsStoreTest, SplashAloneFollowsTheStoreAndDefaultsToTrue)
{
    EXPECT_TRUE(Store::readSplash()); // no key
    RegistryKey k = emptyKey();
    EXPECT_TRUE(Store::readSplash()); // no value
    ASSERT_TRUE(k.writeString(u"Splash"_s, u"0"_s));
    EXPECT_TRUE(Store::readSplash()); // wrong type
    ASSERT_TRUE(k.writeInt(u"Splash"_s, 0));
    EXPECT_FALSE(Store::readSplash());
    ASSERT_TRUE(k.writeInt(u"Splash"_s, 3));
    EXPECT_TRUE(Store::readSplash());
    // Reading the splash flag adds nothing to the key.
    EXPECT_FALSE(RegistryKey::open(Store::keyPath())->hasValue(u"AutoSave"_s)); // read only
}

struct PasswordCase {
    const char *label;
    QString password;
    quint16 key;
};

void PrintTo(const PasswordCase &c, std::ostream *os) { *os << c.label; }

class MailPassword : public SettingsStoreTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(MailPassword, IsStoredScrambledAndReadBack)
{
    emptyKey();
    Settings s;
    s.mailPass = GetParam().password;
    s.mailPassKey = GetParam().key;
    Store::writePreferences(s);

    const RegistryKey k = key();
    const QString stored = k.readString(u"MailPass"_s).value;
    // The password's UTF-8 bytes are scrambled with its key and stored as hex text, so zero bytes
    // and non-Latin letters fit in a string value.
    EXPECT_EQ(stored, QString::fromLatin1(qb::Encrypt(s.mailPass.toUtf8(), s.mailPassKey).toHex()));
    if (!s.mailPass.isEmpty()) {
        EXPECT_FALSE(stored.contains(s.mailPass));
    }
    // The key is stored beside the password so that reading can undo the scrambling.
    EXPECT_EQ(k.readInt(u"MailPassKey"_s).value, s.mailPassKey);

    const Settings back = readFresh();
    EXPECT_EQ(back.mailPass, s.mailPass);
    EXPECT_EQ(back.mailPassKey, s.mailPassKey);
}

// Cases cover an empty password, non-Latin text, a scrambled form with a zero byte, and a key
// other than the default.
INSTANTIATE_TEST_SUITE_P(
    Passwords, MailPassword,
    ::testing::Values(PasswordCase{"Empty", QString(), Settings::kDefaultMailPassKey},
                      PasswordCase{"Plain", QStringLiteral("secret"), Settings::kDefaultMailPassKey},
                      PasswordCase{"Unicode", QStringLiteral("пароль ✓"), Settings::kDefaultMailPassKey},
                      // Its first scrambled byte is zero ('Z' == high byte of the key).
                      PasswordCase{"ScrambledFormHasZeroBytes", QStringLiteral("Zebra"), 0x5A3C},
                      PasswordCase{"OwnKey", QStringLiteral("secret"), 0x1234}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(SettingsStoreTest, ZeroByteCaseReallyScramblesToAZero)
{
    // Guards the zero-byte password case: if this failed, that case would no longer test a zero
    // byte.
    EXPECT_TRUE(qb::Encrypt(QByteArray("Zebra"), 0x5A3C).contains('\0'));
}

TEST_F(SettingsStoreTest, StoredPasswordThatIsNotScrambledReadsEmpty)
{
    RegistryKey k = emptyKey();
    // Text that is not hex, or hex with an odd digit count, makes the password read as empty
    // rather than as stray bytes.
    ASSERT_TRUE(k.writeString(u"MailPass"_s, QStringLiteral("plain text")));
    EXPECT_EQ(readFresh().mailPass, QString());
    ASSERT_TRUE(k.writeString(u"MailPass"_s, QStringLiteral("abc"))); // odd number of digits
    EXPECT_EQ(readFresh().mailPass, QString());
}

TEST_F(SettingsStoreTest, PasswordKeyOutsideSixteenBitsKeepsTheDefault)
{
    RegistryKey k = emptyKey();
    // 70000 does not fit in 16 bits, so the default key is used; the password scrambled with that
    // default therefore still reads back.
    ASSERT_TRUE(k.writeInt(u"MailPassKey"_s, 70000));
    ASSERT_TRUE(k.writeString(u"MailPass"_s, Store::scramblePassword(u"secret"_s, Settings::kDefaultMailPassKey)));
    const Settings s = readFresh();
    EXPECT_EQ(s.mailPassKey, Settings::kDefaultMailPassKey);
    EXPECT_EQ(s.mailPass, QStringLiteral("secret"));
}

} // namespace
