#include "tools/zones/ZoneCities.h"

#include <array>

namespace qb {

namespace {

// Cities that share a zone keep their own entry: the positions are what the settings store.
constexpr std::array<ZoneCity, ZoneCityCount> Cities{{
    {"Alma-Ata", "Asia/Almaty"},
    {"Amsterdam", "Europe/Amsterdam"},
    {"Astana", "Asia/Almaty"},
    {"Baku", "Asia/Baku"},
    {"Beograd", "Europe/Belgrade"},
    {"Berlin", "Europe/Berlin"},
    {"Bern", "Europe/Zurich"},
    {"Bogota", "America/Bogota"},
    {"Brussel", "Europe/Brussels"},
    {"Budapest", "Europe/Budapest"},
    {"Bucuresti", "Europe/Bucharest"},
    {"Buenos Aires", "America/Argentina/Buenos_Aires"},
    {"Warszawa", "Europe/Warsaw"},
    {"Wien", "Europe/Vienna"},
    {"Vilnus", "Europe/Vilnius"},
    {"Vladivostok", "Asia/Vladivostok"},
    {"Volgograd", "Europe/Volgograd"},
    {"Hongkong", "Asia/Hong_Kong"},
    {"Djakarta", "Asia/Jakarta"},
    {"Dublin", "Europe/Dublin"},
    {"Ekaterinburg", "Asia/Yekaterinburg"},
    {"Zagreb", "Europe/Zagreb"},
    {"Cairo", "Africa/Cairo"},
    {"Canberra", "Australia/Sydney"},
    {"Kyoto", "Asia/Tokyo"},
    {"Lima", "America/Lima"},
    {"Lisboa", "Europe/Lisbon"},
    {"London", "Europe/London"},
    {"Madrid", "Europe/Madrid"},
    {"Melbourne", "Australia/Melbourne"},
    {"Mehico", "America/Mexico_City"},
    {"Moscow", "Europe/Moscow"},
    {"Nairobi", "Africa/Nairobi"},
    {"Novosibirsk", "Asia/Novosibirsk"},
    {"Oakland", "Pacific/Auckland"},
    {"Omsk", "Asia/Omsk"},
    {"Osaka", "Asia/Tokyo"},
    {"Paris", "Europe/Paris"},
    {"Pekin", "Asia/Shanghai"},
    {"Prague", "Europe/Prague"},
    {"Pretoria", "Africa/Johannesburg"},
    {"Riga", "Europe/Riga"},
    {"Pome", "Europe/Rome"},
    {"Saint-Petersburg", "Europe/Moscow"},
    {"Sarajevo", "Europe/Sarajevo"},
    {"Seul", "Asia/Seoul"},
    {"Sydney", "Australia/Sydney"},
    {"Singapore", "Asia/Singapore"},
    {"Skoplje", "Europe/Skopje"},
    {"Sofia", "Europe/Sofia"},
    {"Stockholm", "Europe/Stockholm"},
    {"Tallin", "Europe/Tallinn"},
    {"Tashkent", "Asia/Tashkent"},
    {"Taipei", "Asia/Taipei"},
    {"Tbilisi", "Asia/Tbilisi"},
    {"Tokyo", "Asia/Tokyo"},
    {"Hanoi", "Asia/Ho_Chi_Minh"},
    {"Helsinki", "Europe/Helsinki"},
    {"Edinburgh", "Europe/London"},
    {"Yakutsk", "Asia/Yakutsk"},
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

QTimeZone zoneCityZone(int position)
{
    // Invalid when the system lacks the zone's file, whatever its list of zones says.
    return QTimeZone(QByteArray(zoneCity(position).zoneId));
}

CityTime cityTime(int position, const QDateTime &now)
{
    const QTimeZone zone = zoneCityZone(position);
    CityTime t;
    if (!zone.isValid() || !now.isValid())
        return t;
    const QDateTime utc = now.toUTC();
    t.known = true;
    t.local = utc.toTimeZone(zone);
    t.offsetSeconds = zone.offsetFromUtc(utc);
    t.daylightTime = zone.isDaylightTime(utc);
    return t;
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
