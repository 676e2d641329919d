#pragma once

#include <QDate>
#include <QString>

namespace qb {

class Table;

// What the windows that show one day's records (the calendar, the call log) share about that day.

// The date panel's text: "11 December 1999 y.".
QString dayCaption(const QDate &day);

// The day a month or a year away; a day of month the new month lacks becomes its last day
// (31 January + 1 month = 28 or 29 February, 29 February + 1 year = 28 February).
QDate monthsAway(const QDate &day, int months);
QDate yearsAway(const QDate &day, int years);

// The filter that shows one day's records: DATE='dd/mm/yyyy' with the system's date separator.
QString dayFilter(const QDate &day);
// Shows the records of `day` in a table with a DATE field (which is always filtered).
void showDay(Table &table, const QDate &day);

} // namespace qb
