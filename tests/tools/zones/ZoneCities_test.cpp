#include "tools/zones/ZoneCities.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

int position(const char *name)
{
    for (int i = 0; i < qb::ZoneCityCount; ++i)
        if (qb::zoneCityName(i) == QLatin1String(name))
            return i;
    ADD_FAILURE() << "no city " << name;
    return -1;
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

struct CityCase {
    const char *city;
    QDateTime now;
    QDateTime expected; // the city's wall-clock time, as date and time
    int offsetSeconds;
    bool daylight;
};

} // namespace

TEST(ZoneCities, EveryCityHasAZoneOnThisSystemAndANameOfItsOwn)
{
    QSet<QString> names;
    for (int i = 0; i < qb::ZoneCityCount; ++i) {
        EXPECT_TRUE(qb::zoneCityZone(i).isValid()) << qb::zoneCity(i).zoneId;
        names.insert(qb::zoneCityName(i));
    }
    EXPECT_EQ(names.size(), qb::ZoneCityCount);
    // The stored positions of the old list stay where they were.
    EXPECT_EQ(position("Moscow"), 31);
    EXPECT_EQ(position("Pekin"), qb::DefaultZoneCity);
    EXPECT_EQ(position("Yakutsk"), 59);
}

TEST(ZoneCities, CityTimeForAFixedMomentFollowsTheZoneDatabase)
{
    const QDateTime winter = utc(2026, 1, 15, 12, 0);
    const QDateTime summer = utc(2026, 7, 15, 12, 0);
    const CityCase cases[] = {
        {"London", winter, utc(2026, 1, 15, 12, 0), 0, false},
        {"London", summer, utc(2026, 7, 15, 13, 0), 3600, true},
        {"Paris", summer, utc(2026, 7, 15, 14, 0), 7200, true},
        {"Tokyo", winter, utc(2026, 1, 15, 21, 0), 9 * 3600, false},
        {"Kyoto", winter, utc(2026, 1, 15, 21, 0), 9 * 3600, false},
        {"Moscow", summer, utc(2026, 7, 15, 15, 0), 3 * 3600, false},
        {"Bogota", winter, utc(2026, 1, 15, 7, 0), -5 * 3600, false},
        {"Pekin", winter, utc(2026, 1, 15, 20, 0), 8 * 3600, false},
        // Southern summer in January; the date moves on past midnight.
        {"Sydney", winter, utc(2026, 1, 15, 23, 0), 11 * 3600, true},
        {"Sydney", summer, utc(2026, 7, 15, 22, 0), 10 * 3600, false},
        {"Oakland", winter, utc(2026, 1, 16, 1, 0), 13 * 3600, true},
        // The spring change in the United Kingdom: 01:00 UTC on 29 March 2026.
        {"Edinburgh", utc(2026, 3, 29, 0, 59, 59), utc(2026, 3, 29, 0, 59, 59), 0, false},
        {"Edinburgh", utc(2026, 3, 29, 1, 0), utc(2026, 3, 29, 2, 0), 3600, true},
    };
    for (const CityCase &c : cases) {
        SCOPED_TRACE(std::string(c.city) + " at " + c.now.toString(Qt::ISODate).toStdString());
        const qb::CityTime t = qb::cityTime(position(c.city), c.now);
        ASSERT_TRUE(t.known);
        EXPECT_EQ(t.local.date(), c.expected.date());
        EXPECT_EQ(t.local.time(), c.expected.time());
        EXPECT_EQ(t.offsetSeconds, c.offsetSeconds);
        EXPECT_EQ(t.daylightTime, c.daylight);
    }
}

TEST(ZoneCities, TheComputersOwnZoneDoesNotShiftACity)
{
    // A computer at UTC+5:30 and one at UTC−3:30 see the same London time.
    const QDateTime india(QDate(2026, 1, 15), QTime(17, 30), QTimeZone(QByteArrayLiteral("Asia/Kolkata")));
    const QDateTime newfoundland(QDate(2026, 1, 15), QTime(8, 30), QTimeZone(QByteArrayLiteral("America/St_Johns")));
    for (const QDateTime &now : {india, newfoundland}) {
        const qb::CityTime t = qb::cityTime(position("London"), now);
        ASSERT_TRUE(t.known);
        EXPECT_EQ(t.local.time(), QTime(12, 0));
    }
}

TEST(ZoneCities, PositionsOutsideTheListMeanTheDefaultCity)
{
    for (int bad : {-1, qb::ZoneCityCount, 1000}) {
        EXPECT_FALSE(qb::isZoneCityPosition(bad));
        EXPECT_EQ(qb::zoneCityName(bad), QStringLiteral("Pekin"));
    }
}

TEST(ZoneCities, OffsetTexts)
{
    const std::pair<int, const char16_t *> cases[] = {
        {0, u"UTC"},          {3600, u"UTC+01:00"},       {19800, u"UTC+05:30"},
        {-18000, u"UTC\u221205:00"}, {-12600, u"UTC\u221203:30"}, {13 * 3600 + 2700, u"UTC+13:45"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(qb::utcOffsetText(seconds), QString::fromUtf16(text)) << seconds;
}
