#include "tools/zones/ZoneCities.h"

#include <array>

namespace qb {

namespace {

// In the order whose positions the settings store, each with its offset from UTC in whole hours
// of standard time, as the lists have always had them ("Kyoto" included).
constexpr std::array<ZoneCity, ZoneCityCount> Cities{{
    {"Alma-Ata", 6},
    {"Amsterdam", 1},
    {"Astana", 6},
    {"Baku", 4},
    {"Beograd", 1},
    {"Berlin", 1},
    {"Bern", 1},
    {"Bogota", -5},
    {"Brussel", 1},
    {"Budapest", 1},
    {"Bucuresti", 2},
    {"Buenos Aires", -3},
    {"Warszawa", 1},
    {"Wien", 1},
    {"Vilnus", 1},
    {"Vladivostok", 10},
    {"Volgograd", 3},
    {"Hongkong", 8},
    {"Djakarta", 7},
    {"Dublin", 0},
    {"Ekaterinburg", 5},
    {"Zagreb", 1},
    {"Cairo", 2},
    {"Canberra", 10},
    {"Kyoto", -5},
    {"Lima", -5},
    {"Lisboa", 0},
    {"London", 0},
    {"Madrid", 1},
    {"Melbourne", 10},
    {"Mehico", -6},
    {"Moscow", 3},
    {"Nairobi", 3},
    {"Novosibirsk", 6},
    {"Oakland", 12},
    {"Omsk", 6},
    {"Osaka", 9},
    {"Paris", 1},
    {"Pekin", 8},
    {"Prague", 1},
    {"Pretoria", 2},
    {"Riga", 2},
    {"Pome", 1},
    {"Saint-Petersburg", 3},
    {"Sarajevo", 1},
    {"Seul", 9},
    {"Sydney", 10},
    {"Singapore", 8},
    {"Skoplje", 1},
    {"Sofia", 1},
    {"Stockholm", 1},
    {"Tallin", 2},
    {"Tashkent", 5},
    {"Taipei", 8},
    {"Tbilisi", 4},
    {"Tokyo", 9},
    {"Hanoi", 7},
    {"Helsinki", 2},
    {"Edinburgh", 0},
    {"Yakutsk", 9},
}};

} // namespace

bool isZoneCityPosition(int position)
{
    return position >= 0 && position < ZoneCityCount;
}

const ZoneCity &zoneCity(int position)
{
    return Cities[size_t(isZoneCityPosition(position) ? position : DefaultZoneCity)];
}

QString zoneCityName(int position)
{
    return QString::fromUtf8(zoneCity(position).name);
}

int clockShift(int position, int localStandardOffsetSeconds)
{
    // The old rule: the city's hours plus the local standard bias in whole hours, the division
    // rounding toward zero (a bias of -19800 s gives -5).
    const int bias = -localStandardOffsetSeconds;
    return zoneCity(position).offsetHours + bias / 3600;
}

CityTime cityTime(int position, const QDateTime &localClock, int localStandardOffsetSeconds)
{
    CityTime t;
    if (!localClock.isValid())
        return t;
    t.known = true;
    t.local = localClock.addSecs(qint64(clockShift(position, localStandardOffsetSeconds)) * 3600);
    t.offsetSeconds = zoneCity(position).offsetHours * 3600;
    return t;
}

CityTime cityTime(int position, const QDateTime &now)
{
    // The computer's clock time, daylight saving included.
    return cityTime(position, now.toLocalTime(), QTimeZone::systemTimeZone().standardTimeOffset(now));
}

QString utcOffsetText(int offsetSeconds)
{
    if (offsetSeconds == 0)
        return QStringLiteral("UTC");
    const QChar sign = offsetSeconds < 0 ? QChar(0x2212) : QLatin1Char('+');
    const int minutes = std::abs(offsetSeconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(sign)
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace qb
