/*
 * Checks how the time-of-day and length formats are derived from a locale's long time format, and
 * how a count of seconds becomes a QTime length clamped to one day.
 */
#include "calls/CallTimes.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(CallTimes, ALengthDropsTheZoneAndTheDayHalfAndCountsHoursFromZero)
{
    struct Case {
        const char *longFormat;
        const char *timeOfDay;
        const char *length;
    };
    // Each case gives a long format and the two derived formats. The time of day drops only the
    // zone "t". The length also drops AP, turns h into H, and adds seconds when they are missing.
    const Case cases[] = {
        {"HH:mm:ss t", "HH:mm:ss", "HH:mm:ss"},                 // C, German
        {"h:mm:ss AP t", "h:mm:ss AP", "H:mm:ss"},              // English (United States)
        {"h:mm:ss ap", "h:mm:ss ap", "H:mm:ss"},
        {"AP h:mm:ss t", "AP h:mm:ss", "H:mm:ss"},              // Korean
        {"tttt HH:mm:ss", "HH:mm:ss", "HH:mm:ss"},
        {"HH.mm.ss", "HH.mm.ss", "HH.mm.ss"},
        {"'kl'. HH:mm:ss t", "'kl'. HH:mm:ss", "'kl'. HH:mm:ss"}, // quoted text stays
        {"HH:mm t", "HH:mm", "HH:mm:ss"},                       // no seconds: a length needs them
        {"t", "HH:mm:ss", "HH:mm:ss"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.longFormat);
        EXPECT_EQ(qb::timeOfDayFormat(QString::fromLatin1(c.longFormat)), QString::fromLatin1(c.timeOfDay));
        EXPECT_EQ(qb::lengthFormat(QString::fromLatin1(c.longFormat)), QString::fromLatin1(c.length));
    }
}

TEST(CallTimes, SeventyFiveSecondsReadBackAsOneMinuteFifteen)
{
    const QTime length = qb::lengthOf(75);
    EXPECT_EQ(length, QTime(0, 1, 15));
    const QString format = qb::lengthFormat(QLocale().timeFormat(QLocale::LongFormat));
    EXPECT_EQ(QLocale().toTime(qb::lengthText(length), format), QTime(0, 1, 15));
    // An afternoon hour in a 12-hour locale is not taken for a length of hours.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // With AP dropped and H in its place, one hour reads 1:02:03 rather than an afternoon time.
    EXPECT_EQ(us.toString(QTime(1, 2, 3), qb::lengthFormat(us.timeFormat(QLocale::LongFormat))), u"1:02:03"_s);
}

TEST(CallTimes, TheLogKeepsLengthsFromZeroToOneSecondBeforeADay)
{
    // Zero is a valid midnight QTime, negative counts clamp to zero, and anything from
    // LongestCallSeconds up gives 23:59:59.
    EXPECT_EQ(qb::lengthOf(0), QTime(0, 0));
    EXPECT_TRUE(qb::lengthOf(0).isValid());
    EXPECT_EQ(qb::lengthOf(-5), QTime(0, 0));
    EXPECT_EQ(qb::lengthOf(qb::LongestCallSeconds), QTime(23, 59, 59));
    EXPECT_EQ(qb::lengthOf(qb::LongestCallSeconds + 3600), QTime(23, 59, 59));
}
