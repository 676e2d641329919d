/*
 * Tests the qb clock. qb::currentDateTime and qb::currentDate follow the system clock unless
 * ScopedClockOverride, setClockOverride or setClockSource supply the time, and clockSource reports
 * whether one is in place. Scoped overrides nest and restore the previous source when they end.
 * The unscoped calls last until clearClockOverride.
 */
#include "platform/system/Now.h"

#include <gtest/gtest.h>

namespace {

// Half a second before midnight on 28 February of a leap year.
const QDateTime kBeforeMidnight(QDate(2024, 2, 28), QTime(23, 59, 59, 500));

TEST(Now, WithoutOverrideFollowsTheSystemClock)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = qb::currentDateTime();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_FALSE(qb::clockSource());
}

TEST(Now, ScopedOverrideFreezesAndMovesTimeAcrossMidnight)
{
    qb::ScopedClockOverride clock(kBeforeMidnight);
    EXPECT_EQ(qb::currentDateTime(), kBeforeMidnight);
    EXPECT_EQ(qb::currentDate(), QDate(2024, 2, 28));

    // Adding 1000 ms turns 23:59:59.500 into 00:00:00.500 on the next day.
    clock.advance(1000); // leap year: the 29th comes next
    EXPECT_EQ(qb::currentDate(), QDate(2024, 2, 29));
    EXPECT_EQ(qb::currentDateTime().time(), QTime(0, 0, 0, 500));

    clock.set(QDateTime(QDate(1999, 12, 31), QTime(12, 0)));
    EXPECT_EQ(qb::currentDate(), QDate(1999, 12, 31));
}

TEST(Now, NestedOverridesRestoreTheOuterOneThenTheSystemClock)
{
    {
        qb::ScopedClockOverride outer(kBeforeMidnight);
        {
            qb::ScopedClockOverride inner(QDateTime(QDate(2030, 1, 1), QTime(8, 0)));
            EXPECT_EQ(qb::currentDate(), QDate(2030, 1, 1));
        }
        EXPECT_EQ(qb::currentDateTime(), kBeforeMidnight);
    }
    EXPECT_FALSE(qb::clockSource());
    // This holds only while the system date differs from the constant's date.
    EXPECT_NE(qb::currentDate(), kBeforeMidnight.date());
}

TEST(Now, FixedOverrideAndSourceFunctionBothApplyUntilCleared)
{
    qb::setClockOverride(kBeforeMidnight);
    EXPECT_EQ(qb::currentDateTime(), kBeforeMidnight);

    int calls = 0;
    // The source is consulted on every read. The first call adds one day, giving 29 February; the
    // second adds two, giving 1 March.
    qb::setClockSource([&calls] { ++calls; return kBeforeMidnight.addDays(calls); });
    EXPECT_EQ(qb::currentDate(), QDate(2024, 2, 29));
    EXPECT_EQ(qb::currentDate(), QDate(2024, 3, 1));

    // Clearing leaves no source, so later tests get the system clock.
    qb::clearClockOverride();
    EXPECT_FALSE(qb::clockSource());
}

} // namespace
