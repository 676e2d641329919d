#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace qb {

// The cities the time zones window offers, in the order whose positions the settings
// "TZLI1".."TZLI4" store, each with its whole-hour standard offset from UTC.
struct ZoneCity {
    const char *name;
    int offsetHours;
};

constexpr int ZoneCityCount = 60;
constexpr int DefaultZoneCity = 38; // "Pekin"

const ZoneCity &zoneCity(int position);
bool isZoneCityPosition(int position);
QString zoneCityName(int position);
// The hours a city's clock is moved from the computer's clock: the city's offset plus the local
// standard bias (minus `localStandardOffsetSeconds`) in whole hours, rounded toward zero.
int clockShift(int position, int localStandardOffsetSeconds);

// What the clock of a city shows when the computer's clock reads `localClock`: that time moved
// by the shift. Like
// the old window, it matches the city's own clock when both sides keep the same kind of time
// (both standard, or both daylight saving).
struct CityTime {
    bool known = false;      // false: no time to show
    QDateTime local;         // the time the city's clock shows
    int offsetSeconds = 0;   // the city's standard offset from UTC
};

CityTime cityTime(int position, const QDateTime &localClock, int localStandardOffsetSeconds);
// With the computer's own clock and standard offset at `now`.
CityTime cityTime(int position, const QDateTime &now);

// "UTC+05:30", "UTC−03:00", "UTC".
QString utcOffsetText(int offsetSeconds);

} // namespace qb
