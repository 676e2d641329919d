/*
 * Drives the time zones window through its menu item and tool button while the program's clock is
 * held at a fixed UTC moment. Each test installs a dialog runner that inspects or drives the form
 * while it is open. Afterwards the test checks the four chosen city positions in the program's
 * settings and under the keys TZLI1 to TZLI4 of the settings key. The cases cover the defaults on
 * first use, live clock readings, saving however the window is closed, stored values outside the
 * list, a deleted settings key, and help.
 */
#include "programs/qbook/fixture/QbookFixture.h"

#include "platform/system/HelpViewer.h"
#include "platform/system/Now.h"
#include "tools/zones/AnalogClock.h"
#include "tools/zones/TZForm.h"
#include "tools/zones/TimeZonesCommand.h"
#include "tools/zones/ZoneCities.h"

#include <QComboBox>
#include <QTest>
#include <QTimeZone>

namespace {

// Positions in the city list, matching those checked in the zone city tests.
constexpr int London = 27;
constexpr int Tokyo = 55;
constexpr int Sydney = 46;
constexpr int Moscow = 31;
constexpr int Pekin = qb::DefaultZoneCity;

class ZonesWindow : public QbookFixture {
protected:
    // 15 July 2026, 12:34:56 UTC.
    qb::ScopedClockOverride clock{QDateTime(QDate(2026, 7, 15), QTime(12, 34, 56), QTimeZone::utc())};

    // The command owns the dialog runner, so each test reaches the window through it.
    qb::TimeZonesCommand &command() const
    {
        auto *c = main->findChild<qb::TimeZonesCommand *>();
        EXPECT_TRUE(c);
        return *c;
    }

    // Opens the window with `item` and hands it to `inside` while it is open.
    void open(const std::function<int(qb::TTZForm &)> &inside, const char *item = "MMTZItem")
    {
        bool ran = false;
        // The runner is replaced on every open; `ran` shows that the trigger actually reached it.
        command().setDialogRunner([&](qb::TTZForm &form) {
            ran = true;
            return inside(form);
        });
        action(item)->trigger();
        EXPECT_TRUE(ran);
    }

    static std::array<int, 4> storedPositions()
    {
        std::array<int, 4> stored{};
        const qb::RegistryKey key = settingsKey();
        for (int n = 0; n < 4; ++n) {
            const auto value = key.readInt(QStringLiteral("TZLI%1").arg(n + 1));
            // A value that cannot be read shows as -100, which is no list position, so a missing
            // key never passes for a stored choice.
            stored[size_t(n)] = value.ok() ? value.value : -100;
        }
        return stored;
    }
};

} // namespace

TEST_F(ZonesWindow, FirstUseShowsPekinOnAllFourClocks)
{
    start();
    open([&](qb::TTZForm &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Time zones"));
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(form.list(n)->count(), qb::ZoneCityCount);
            EXPECT_EQ(form.list(n)->currentText(), QStringLiteral("Pekin"));
            // Pekin is UTC+08:00, so 12:34:56 UTC reads 20:34:56.
            EXPECT_EQ(form.clock(n)->time(), QTime(20, 34, 56));
            EXPECT_TRUE(form.reading(n)->text().contains(QStringLiteral("20:34"))) << form.reading(n)->text().toStdString();
            EXPECT_TRUE(form.reading(n)->text().contains(QStringLiteral("UTC+08:00")));
        }
        return int(QDialog::Rejected);
    });
}

// The clocks shift the computer's local time. Only on a UTC machine without daylight time does
// that local time equal the program's UTC "now".
TEST_F(ZonesWindow, EachClockShowsItsCitysOffsetFromTheComputersClock)
{
    // A computer on UTC, so its clock reads the program's "now".
    if (QTimeZone::systemTimeZone().standardTimeOffset(QDateTime::currentDateTimeUtc()) != 0
        || QTimeZone::systemTimeZone().hasDaylightTime())
        GTEST_SKIP() << "the machine's time zone is not UTC";
    start();
    open([&](qb::TTZForm &form) {
        const int chosen[] = {London, Tokyo, Sydney, Moscow};
        for (int n = 0; n < 4; ++n)
            form.list(n)->setCurrentIndex(chosen[n]);
        EXPECT_EQ(form.clock(0)->time(), QTime(12, 34, 56));
        EXPECT_TRUE(form.reading(0)->text().endsWith(QStringLiteral("UTC")));
        // Tokyo at +9 gives 21:34:56, Sydney at +10 gives 22:34:56 and Moscow at +3 gives
        // 15:34:56.
        EXPECT_EQ(form.clock(1)->time(), QTime(21, 34, 56));
        EXPECT_EQ(form.clock(2)->time(), QTime(22, 34, 56));
        EXPECT_EQ(form.clock(3)->time(), QTime(15, 34, 56));

        // The clocks keep reading the program's clock while the window is open.
        clock.set(QDateTime(QDate(2026, 12, 1), QTime(23, 59, 58), QTimeZone::utc()));
        EXPECT_TRUE(qbtest::waitUntil([&] { return form.clock(0)->time() == QTime(23, 59, 58); }));
        // 23:59:58 plus 10 hours is 09:59:58 on the next day.
        EXPECT_EQ(form.clock(2)->time(), QTime(9, 59, 58));   // the next day there
        EXPECT_TRUE(form.reading(2)->text().contains(QStringLiteral("UTC+10:00")));
        return int(QDialog::Rejected);
    });
}

TEST_F(ZonesWindow, ChoicesAreKeptHoweverTheWindowIsClosed)
{
    struct Closing {
        const char *how;
        std::function<void(qb::TTZForm &)> close;
    };
    const Closing closings[] = {
        {"Close button", [](qb::TTZForm &form) {
             QTest::mouseClick(form.findChild<QAbstractButton *>(QStringLiteral("TZCloseButton")), Qt::LeftButton);
         }},
        {"close box", [](qb::TTZForm &form) { form.close(); }},
        {"Escape", [](qb::TTZForm &form) { QTest::keyClick(&form, Qt::Key_Escape); }},
    };
    start();
    // Shifting the choices each round makes a value saved by an earlier round fail the checks
    // instead of passing them.
    int shift = 0;
    for (const Closing &c : closings) {
        SCOPED_TRACE(c.how);
        const std::array<int, 4> chosen{London + shift, Tokyo, 0, 59 - shift};
        open([&](qb::TTZForm &form) {
            for (int n = 0; n < 4; ++n)
                form.list(n)->setCurrentIndex(chosen[size_t(n)]);
            // The form is shown first, so that `isVisible` being false proves the closing worked.
            form.show();
            c.close(form);
            EXPECT_FALSE(form.isVisible());
            return form.result();
        });
        EXPECT_EQ(main->settings().tzli, chosen);
        EXPECT_EQ(storedPositions(), chosen);
        open([&](qb::TTZForm &form) {
            for (int n = 0; n < 4; ++n)
                EXPECT_EQ(form.list(n)->currentIndex(), chosen[size_t(n)]);
            return int(QDialog::Rejected);
        });
        ++shift;
    }
}

TEST_F(ZonesWindow, TheToolButtonOpensTheSameWindowAndStoredValuesOutsideTheListShowPekin)
{
    // The values -1, 60 and 100000 are outside the list, while Tokyo is inside it. The first three
    // should open as Pekin, and accepting the window writes the corrected positions back.
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("TZLI1"), -1));
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("TZLI2"), 60));
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("TZLI3"), Tokyo));
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("TZLI4"), 100000));
    start();
    open(
        [&](qb::TTZForm &form) {
            EXPECT_EQ(form.list(0)->currentIndex(), Pekin);
            EXPECT_EQ(form.list(1)->currentIndex(), Pekin);
            EXPECT_EQ(form.list(2)->currentIndex(), Tokyo);
            EXPECT_EQ(form.list(3)->currentIndex(), Pekin);
            EXPECT_EQ(form.clock(0)->time(), QTime(20, 34, 56));
            return int(QDialog::Accepted);
        },
        "MTZButton");
    EXPECT_EQ(storedPositions(), (std::array<int, 4>{Pekin, Pekin, Tokyo, Pekin}));
    // Values outside the list are corrected silently, with no message box.
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(ZonesWindow, AMissingSettingsKeyIsNotCreatedAndNothingIsSaid)
{
    start();
    const QString path = qb::SettingsStore::keyPath();
    // The key path is split at its last backslash so the key can be deleted through its parent.
    const QString parent = path.section(QLatin1Char('\\'), 0, -2);
    ASSERT_TRUE(qb::RegistryKey::open(parent)->deleteSubKey(path.section(QLatin1Char('\\'), -1)));
    open([&](qb::TTZForm &form) {
        form.list(0)->setCurrentIndex(London);
        return int(QDialog::Accepted);
    });
    // Accepting the window does not recreate the deleted key; the choice lives only in the
    // program's settings.
    EXPECT_FALSE(qb::RegistryKey::open(path).has_value());
    EXPECT_EQ(main->settings().tzli[0], London);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(ZonesWindow, HelpOpensTheTimeZonesPage)
{
    start();
    open([&](qb::TTZForm &form) {
        QTest::mouseClick(form.findChild<QAbstractButton *>(QStringLiteral("TZHelpButton")), Qt::LeftButton);
        EXPECT_TRUE(qb::helpWindow());
        if (qb::helpWindow()) {
            EXPECT_EQ(qb::helpWindow()->currentPage(), qb::helpPageUrl(qb::TTZForm::HelpContext));
        }
        EXPECT_TRUE(qb::helpPageUrl(qb::TTZForm::HelpContext).toString().endsWith(QStringLiteral("time-zones.html")));
        return int(QDialog::Rejected);
    });
}
