/*
 * Tests of leaving the tray. QbookTray reports a tray as available, turns MinimizeToTray on and
 * stores a normal placement of 40, 50, 640, 480. After each minimise into the tray and a return by
 * the Open item or a double-click, the window must be in the state it had just before that
 * minimise, with the normal geometry kept and stored on close.
 */
#include "programs/qbook/fixture/QbookFixture.h"

#include "shell/TrayMode.h"

#include <QSystemTrayIcon>

namespace {

// Reads a stored integer from the settings key, or -1 when the key cannot be opened.
int storedInt(const char *name)
{
    std::optional<qb::RegistryKey> key = qb::RegistryKey::open(qb::SettingsStore::keyPath());
    return key ? key->readInt(QString::fromLatin1(name)).value : -1;
}

// A desktop with a notification area, and minimising set to enter it, for one test.
class QbookTray : public QbookFixture {
protected:
    void SetUp() override
    {
        QbookFixture::SetUp();
        qb::TrayMode::setAvailabilityOverride(true);
        ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("MinimizeToTray"), 1));
        // A normal placement to come back to.
        for (const auto &[name, value] : {std::pair{"WinState", 0}, {"WinL", 40}, {"WinT", 50}, {"WinW", 640}, {"WinH", 480}})
            ASSERT_TRUE(settingsKey().writeInt(QString::fromLatin1(name), value));
    }

    void TearDown() override
    {
        // The base closes the window while the tray still reports as available; only then is the
        // override cleared.
        QbookFixture::TearDown();
        qb::TrayMode::setAvailabilityOverride(std::nullopt);
    }

    // Waits for tray mode, which the program enters after the minimise completes, then requires
    // the window to be hidden.
    void minimiseIntoTheTray(qb::TMainForm &form)
    {
        form.showMinimized();
        ASSERT_TRUE(qbtest::waitUntil([&] { return form.trayMode().isActive(); }));
        ASSERT_FALSE(form.isVisible());
    }
};

enum class Way { OpenItem, DoubleClick };

// The two ways back out of the tray: the pop-up menu's Open item, or a double-click signal on the
// icon.
void leaveTheTray(qb::TMainForm &form, Way way)
{
    if (way == Way::OpenItem)
        form.trayMode().openItem()->trigger();
    else
        emit form.trayMode().icon()->activated(QSystemTrayIcon::DoubleClick);
}

struct LeaveCase {
    const char *label;
    bool maximised;   // the window's state before it went into the tray
    Way way;
};

// Lets gtest print a case by its label in failure messages.
void PrintTo(const LeaveCase &c, std::ostream *os) { *os << c.label; }

class LeavingTheTray : public QbookTray, public ::testing::WithParamInterface<LeaveCase> {};

// After returning, the window must be maximised or normal exactly as before the minimise. On
// close, WinState is stored as 2 or 0 to match, while WinL and WinW keep 40 and 640 in both cases
// because the normal geometry is unchanged.
TEST_P(LeavingTheTray, RestoresTheStateTheWindowHadAndStoresIt)
{
    const LeaveCase &c = GetParam();
    qb::TMainForm &form = start();
    ASSERT_FALSE(form.isMaximized());
    if (c.maximised)
        form.showMaximized();
    ASSERT_EQ(form.isMaximized(), c.maximised);
    minimiseIntoTheTray(form);

    leaveTheTray(form, c.way);
    EXPECT_FALSE(form.trayMode().isActive());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
    EXPECT_EQ(form.isMaximized(), c.maximised);
    EXPECT_EQ(form.normalGeometry(), QRect(40, 50, 640, 480));

    form.close();
    EXPECT_EQ(storedInt("WinState"), c.maximised ? 2 : 0);
    // The normal placement is kept for the next start either way.
    EXPECT_EQ(storedInt("WinL"), 40);
    EXPECT_EQ(storedInt("WinW"), 640);
    EXPECT_TRUE(boxes.isEmpty());
}

// Each instance is named by its case label.
INSTANTIATE_TEST_SUITE_P(
    States, LeavingTheTray,
    ::testing::Values(LeaveCase{"MaximisedByOpen", true, Way::OpenItem},
                      LeaveCase{"MaximisedByDoubleClick", true, Way::DoubleClick},
                      LeaveCase{"NormalByOpen", false, Way::OpenItem},
                      LeaveCase{"NormalByDoubleClick", false, Way::DoubleClick}),
    [](const auto &info) { return std::string(info.param.label); });

// A window opened maximised from a stored WinState of 2 comes back maximised and stores 2 again on
// close.
TEST_F(QbookTray, AWindowStartedMaximisedComesBackMaximised)
{
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("WinState"), 2));
    qb::TMainForm &form = start();
    ASSERT_TRUE(form.isMaximized());
    minimiseIntoTheTray(form);
    leaveTheTray(form, Way::OpenItem);
    EXPECT_TRUE(form.isMaximized());
    form.close();
    EXPECT_EQ(storedInt("WinState"), 2);
}

// What comes back is the latest state, not the one the window had the first time.
TEST_F(QbookTray, TheStateBeforeTheLatestMinimiseCounts)
{
    // Maximised, then normal, then maximised: each return must match the state just before the
    // latest minimise, and the final close stores 2.
    qb::TMainForm &form = start();
    form.showMaximized();
    minimiseIntoTheTray(form);
    leaveTheTray(form, Way::OpenItem);
    ASSERT_TRUE(form.isMaximized());

    form.showNormal();
    minimiseIntoTheTray(form);
    leaveTheTray(form, Way::DoubleClick);
    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.geometry(), QRect(40, 50, 640, 480));

    form.showMaximized();
    minimiseIntoTheTray(form);
    leaveTheTray(form, Way::OpenItem);
    EXPECT_TRUE(form.isMaximized());
    form.close();
    EXPECT_EQ(storedInt("WinState"), 2);
}

} // namespace
