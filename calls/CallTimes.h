#pragma once

#include <QString>
#include <QTime>

namespace qb {

// How the calls window writes times: a call's time of day and its length, both in the user's
// long time format (Qt's format syntax), the length without what a length does not have.

// The long format without its time zone: "h:mm:ss AP t" -> "h:mm:ss AP".
QString timeOfDayFormat(const QString &longTimeFormat);
// The long format for a length: no time zone, no AM/PM, hours from 0 to 23 ("h:mm:ss AP t" ->
// "H:mm:ss"). A format without minutes or seconds gives "HH:mm:ss".
QString lengthFormat(const QString &longTimeFormat);

// The same with the system's long time format.
QString timeOfDayText(const QTime &time);
QString lengthText(const QTime &length);
// A length of `seconds` as the log keeps it: a time of day, at most 23:59:59.
QTime lengthOf(int seconds);

// The longest length the log's LENGTH field holds.
constexpr int LongestCallSeconds = 24 * 3600 - 1;

} // namespace qb
