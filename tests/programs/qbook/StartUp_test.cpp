/*
 * Tests of what opening the program builds from the installation folder and the settings key. That
 * covers five module windows in a fixed creation order with contacts active, menus enabled to
 * match, a status line counting contacts, window placement from the stored state and geometry
 * values, and the splash following its setting. A missing table file must stop the start. Each
 * test prepares files or settings before start(), and tests that start more than once close the
 * form and reset main between starts.
 */
#include "programs/qbook/fixture/QbookFixture.h"

#include "data/DataStore.h"
#include "shell/ModuleWindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

using namespace Qt::StringLiterals;


// Windows are listed in creation order: mail first, contacts last and active. With contacts
// active, only the Contacts and Tools menus are expected to be enabled, and the contacts mode item
// and button are checked.
TEST_F(QbookFixture, ModuleWindowsAreCreatedMailFirstAndContactsLastAndActive)
{
    qb::TMainForm &form = start();
    const QList<QMdiSubWindow *> order = form.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    QStringList names;
    for (QMdiSubWindow *w : order)
        names << w->objectName();
    EXPECT_EQ(names, (QStringList{u"TMailForm"_s, u"TCallsForm"_s, u"TCalendarForm"_s, u"TNotesForm"_s, u"TContactsForm"_s}));
    ASSERT_TRUE(form.mdiArea()->activeSubWindow());
    EXPECT_EQ(form.mdiArea()->activeSubWindow()->objectName(), QStringLiteral("TContactsForm"));

    const std::pair<const char *, bool> menus[] = {{"MMContactsItem", true},  {"MMNotesItem", false},
                                                   {"MMCalendarItem", false}, {"MMCallsItem", false},
                                                   {"MMMailItem", false},     {"MMToolsItem", true}};
    for (const auto &[name, enabled] : menus)
        EXPECT_EQ(menu(name)->menuAction()->isEnabled(), enabled) << name;
    EXPECT_TRUE(action("MMContactsModeItem")->isChecked());
    EXPECT_TRUE(action("MContactsButton")->isChecked());
    EXPECT_FALSE(action("MMailButton")->isChecked());
    EXPECT_EQ(form.statePanel()->text(), QStringLiteral("Contacts: 0 rec."));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillbook"));
}

// Three contacts are saved through a separate store, closed at the end of the inner scope, before
// the program opens the folder. An empty list from saveAll means every table was written.
TEST_F(QbookFixture, StatusLineCountsTheContactsLoadedAtStart)
{
    {
        qb::DataStore store;
        store.loadAll(installDir);
        for (int i = 0; i < 3; ++i) {
            store.contactsTable().append();
            store.contactsTable().post();
        }
        ASSERT_TRUE(store.saveAll(installDir).isEmpty());
    }
    EXPECT_EQ(start().statePanel()->text(), QStringLiteral("Contacts: 3 rec."));
}

// openQbook is called directly instead of start(), because no main form is expected. The single
// critical box names the missing file, and the start must not recreate it.
TEST_F(QbookFixture, MissingTableFileStopsTheStartWithTheFileError)
{
    const QString missing = qb::DataStore::filePath(installDir, qb::DataStore::Calls);
    ASSERT_TRUE(QFile::remove(missing));
    qb::QbookStart s = qb::openQbook(false);
    EXPECT_FALSE(s.mainForm);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Cannot open file ") + missing);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
    // Nothing was written: the file is still missing.
    EXPECT_FALSE(QFile::exists(missing));
}

// Deleting the program's subkey removes all its settings: readSplash then defaults to true, and
// Path has to be written again before any start.
TEST_F(QbookFixture, SplashFollowsTheStoredSetting)
{
    // Settings key missing altogether: the default shows it.
    std::optional<qb::RegistryKey> maker = qb::RegistryKey::open(QStringLiteral("Software\\Veltrane"));
    ASSERT_TRUE(maker && maker->deleteSubKey(QStringLiteral("Quillbook")));
    EXPECT_TRUE(qb::SettingsStore::readSplash());
    ASSERT_TRUE(settingsKey().writeString(QStringLiteral("Path"), installDir));

    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("Splash"), 0));
    // The stored setting is passed as the splash flag, and splashShown reports whether a splash
    // was actually shown.
    start(qb::SettingsStore::readSplash());
    EXPECT_FALSE(splashShown);
    main->close();
    main.reset();

    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("Splash"), 1));
    start(qb::SettingsStore::readSplash());
    EXPECT_TRUE(splashShown);
    // The splash is gone once the windows exist.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("SplashForm") && w->isVisible());
}

// State 0 uses the stored 40, 50, 640, 480. States 1 and 7 both ignore the stored rectangle and
// give the fixed 200, 153, 787, 511. State 2 maximises, so its geometry is not compared.
TEST_F(QbookFixture, MainWindowPlacementFollowsWinState)
{
    struct Case {
        int state;
        QRect expected;
        bool maximised;
    };
    const Case cases[] = {
        {0, QRect(40, 50, 640, 480), false},
        {1, QRect(200, 153, 787, 511), false},   // never stored by the program: designed placement
        {7, QRect(200, 153, 787, 511), false},
        {2, QRect(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        qb::RegistryKey key = settingsKey();
        key.writeInt(QStringLiteral("WinState"), c.state);
        key.writeInt(QStringLiteral("WinL"), 40);
        key.writeInt(QStringLiteral("WinT"), 50);
        key.writeInt(QStringLiteral("WinW"), 640);
        key.writeInt(QStringLiteral("WinH"), 480);
        qb::TMainForm &form = start();
        EXPECT_EQ(form.isMaximized(), c.maximised);
        if (!c.maximised) {
            EXPECT_EQ(form.geometry(), c.expected);
        }
        form.close();
        main.reset();
    }
}

// Module windows read their own prefixed values (N for Notes, M for Mail, Cl for Calls). State 0
// uses the stored rectangle, 1 minimises and 2 maximises.
TEST_F(QbookFixture, ModuleWindowsTakeTheirStoredPlacement)
{
    qb::RegistryKey key = settingsKey();
    key.writeInt(QStringLiteral("NWinState"), 0);
    key.writeInt(QStringLiteral("NWinL"), 15);
    key.writeInt(QStringLiteral("NWinT"), 25);
    key.writeInt(QStringLiteral("NWinW"), 300);
    key.writeInt(QStringLiteral("NWinH"), 200);
    key.writeInt(QStringLiteral("MWinState"), 1);
    key.writeInt(QStringLiteral("ClWinState"), 2);
    qb::TMainForm &form = start();
    EXPECT_EQ(form.moduleWindow(QStringLiteral("TNotesForm"))->geometry(), QRect(15, 25, 300, 200));
    EXPECT_TRUE(form.moduleWindow(QStringLiteral("TMailForm"))->isMinimized());
    EXPECT_TRUE(form.moduleWindow(QStringLiteral("TCallsForm"))->isMaximized());
}

TEST_F(QbookFixture, ModuleWindowsHaveTheirCaptions)
{
    qb::TMainForm &form = start();
    const std::pair<const char *, const char *> captions[] = {{"TContactsForm", "Contacts"},
                                                              {"TNotesForm", "Notes"},
                                                              {"TCalendarForm", "Calendar"},
                                                              {"TCallsForm", "Calls"},
                                                              {"TMailForm", "Mail"}};
    for (const auto &[window, caption] : captions)
        EXPECT_EQ(form.moduleWindow(QString::fromLatin1(window))->windowTitle(), QString::fromLatin1(caption));
}
