/*
 * Stores a contact's meeting as a new record in the schedule or to-do table, posting it under the
 * calendar's date guard when the store has a calendar.
 */
#include "calendar/Meeting.h"

#include "calendar/CalendarRules.h"
#include "data/DataStore.h"

namespace qb {

void addMeeting(DataStore &store, const Meeting &meeting)
{
    if (!meeting.day.isValid())
        throw DbError(QStringLiteral("Invalid date"));
    // The time alone picks the table, and TIME is written only for the schedule.
    Table &table = meeting.time ? store.scheduleTable() : store.toDoTable();
    table.post();

    // Without a calendar there is no day rule to hold off.
    std::optional<CalendarRules::DateGuard> guard;
    if (CalendarRules *rules = CalendarRules::of(store))
        guard.emplace(*rules);
    table.append();
    try {
        table.setValue(u"DATE", meeting.day);
        table.setValue(u"SUBJECT", meeting.subject);
        if (meeting.time)
            table.setValue(u"TIME", *meeting.time);
        table.post();
    } catch (...) {
        table.cancel();
        throw;
    }
}

} // namespace qb
