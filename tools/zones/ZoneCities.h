#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace qb {

// The cities the time zones window offers, in the order whose positions the settings
// "TZLI1".."TZLI4" store; each names the zone of the system's time zone database it keeps.
struct ZoneCity {
    const char *name;
    const char *zoneId;
};

constexpr int ZoneCityCount = 60;
constexpr int DefaultZoneCity = 38; // "Pekin"

const ZoneCity &zoneCity(int position);
bool isZoneCityPosition(int position);
QString zoneCityName(int position);
// The city's zone; invalid when the system's database lacks it.
QTimeZone zoneCityZone(int position);

// What the clock of a city shows at `now`.
struct CityTime {
    bool known = false;      // false: the system has no data for the city's zone
    QDateTime local;         // the city's wall-clock time
    int offsetSeconds = 0;   // from UTC, daylight saving included
    bool daylightTime = false;
};

CityTime cityTime(int position, const QDateTime &now);

// "UTC+05:30", "UTC−03:00", "UTC".
QString utcOffsetText(int offsetSeconds);

} // namespace qb
