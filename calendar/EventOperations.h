#pragma once

#include "platform/db/Table.h"

#include <QDate>
#include <QList>

namespace qb {

class CalendarRules;

// The changes the calendar's commands make to events, each on the records `rows` names (the
// current event, or the selected rows). Going to the next row posts the one before.

// Puts each record into edit state and negates the boolean `field`; posts the last one.
void toggleFlag(Table &table, const QList<Bookmark> &rows, QStringView field);

// Sets PRIORITY (1 low, 2 normal, 3 high). The last record is posted when it is being edited,
// and when it is being inserted only if `postInserted` says so.
void setPriority(Table &table, const QList<Bookmark> &rows, int priority, bool postInserted);

// What a click in the PRIORITY cell makes of a value: 1 -> 2 -> 3 -> 1, anything else 1.
int nextPriority(const QVariant &value);

// Deletes the finished events of every day; the filter is switched on again afterwards as it
// was. Returns how many went.
int deleteFinished(Table &table);

// Gives each record DATE = `day`, with the date guard raised so that the before-post rule
// leaves it.
void moveEvents(Table &table, const QList<Bookmark> &rows, const QDate &day, CalendarRules &rules);

} // namespace qb
