/*
 * Tests the zone city table: names that are unique and kept at fixed positions, the shift of the
 * computer's clock by whole hours of offset difference, positions outside the list falling back to
 * the default city, and the text of UTC offsets.
 */
#include "tools/zones/ZoneCities.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// A linear search by name. An unknown name records a non-fatal failure and returns -1, which is a
// position outside the list.
int position(const char *name)
{
    for (int i = 0; i < qb::ZoneCityCount; ++i)
        if (qb::zoneCityName(i) == QLatin1String(name))
            return i;
    ADD_FAILURE() << "no city " << name;
    return -1;
}

struct CityCase {
    const char *city;
    int localStandardOffset; // seconds east of UTC
    QTime localClock;
    QTime expected;
};

} // namespace

TEST(ZoneCities, SixtyCitiesWithTheirOldPositionsNamesAndOffsets)
{
    QSet<QString> names;
    for (int i = 0; i < qb::ZoneCityCount; ++i)
        names.insert(qb::zoneCityName(i));
    // The set only reaches the count if no two positions share a name.
    EXPECT_EQ(names.size(), qb::ZoneCityCount);
    // The stored positions of the old list stay where they were, oddities included.
    EXPECT_EQ(position("Moscow"), 31);
    EXPECT_EQ(position("Pekin"), qb::DefaultZoneCity);
    EXPECT_EQ(position("Yakutsk"), 59);
    EXPECT_EQ(qb::zoneCity(position("Kyoto")).offsetHours, -5);
    EXPECT_EQ(qb::zoneCity(position("Oakland")).offsetHours, 12);
    EXPECT_EQ(qb::zoneCity(position("Mehico")).offsetHours, -6);
}

TEST(ZoneCities, TheClockIsTheComputersMovedByTheDifferenceOfStandardOffsets)
{
    // With a computer at UTC+05:30 (19800 s), London at offset 0 differs by -5.5 hours, which is
    // truncated to -5, so 17:30 becomes 12:30. At -12600 s the difference is +3.5 hours, truncated
    // to +3, so 08:30 becomes 11:30. Oakland at +12 on a UTC computer wraps 14:00 to 02:00.
    const CityCase cases[] = {
        // A computer at UTC+3: London is moved by -3 hours, Tokyo by +6.
        {"London", 3 * 3600, QTime(15, 20, 7), QTime(12, 20, 7)},
        {"Tokyo", 3 * 3600, QTime(15, 20, 7), QTime(21, 20, 7)},
        {"Kyoto", 3 * 3600, QTime(15, 20, 7), QTime(7, 20, 7)},
        // Wrapped into the day.
        {"Oakland", 0, QTime(14, 0), QTime(2, 0)},
        {"Bogota", 0, QTime(3, 15), QTime(22, 15)},
        // Half-hour zones: the bias is divided as whole hours, rounding toward zero.
        {"London", 19800, QTime(17, 30), QTime(12, 30)},
        {"London", -12600, QTime(8, 30), QTime(11, 30)},
    };
    for (const CityCase &c : cases) {
        SCOPED_TRACE(std::string(c.city) + " at " + c.localClock.toString().toStdString());
        const QDateTime local(QDate(2026, 1, 15), c.localClock);
        const qb::CityTime t = qb::cityTime(position(c.city), local, c.localStandardOffset);
        ASSERT_TRUE(t.known);
        EXPECT_EQ(t.local.time(), c.expected);
        // `offsetSeconds` is the city's own standard offset, not the shift applied to the clock.
        EXPECT_EQ(t.offsetSeconds, qb::zoneCity(position(c.city)).offsetHours * 3600);
    }
    EXPECT_EQ(qb::clockShift(position("London"), 19800), -5);
    EXPECT_EQ(qb::clockShift(position("London"), -12600), 3);
}

TEST(ZoneCities, PositionsOutsideTheListMeanTheDefaultCity)
{
    // Below zero, exactly one past the end and far past the end all count as outside the list.
    for (int bad : {-1, qb::ZoneCityCount, 1000}) {
        EXPECT_FALSE(qb::isZoneCityPosition(bad));
        EXPECT_EQ(qb::zoneCityName(bad), QStringLiteral("Pekin"));
    }
}

TEST(ZoneCities, OffsetTexts)
{
    // Negative offsets are written with U+2212 rather than a hyphen; 13 × 3600 + 2700 = 47700 s
    // reads as 13:45.
    const std::pair<int, const char16_t *> cases[] = {
        {0, u"UTC"},          {3600, u"UTC+01:00"},       {19800, u"UTC+05:30"},
        {-18000, u"UTC\u221205:00"}, {-12600, u"UTC\u221203:30"}, {13 * 3600 + 2700, u"UTC+13:45"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(qb::utcOffsetText(seconds), QString::fromUtf16(text)) << seconds;
}
