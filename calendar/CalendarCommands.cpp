#include "calendar/CalendarCommands.h"

namespace qb {

QStringList calendarCommandNames()
{
    static const char *const listCommands[] = {"New",         "Delete",         "Print",        "Mark",
                                               "DeleteDone",  "Priority",       "PriorityLow",  "PriorityNormal",
                                               "PriorityHigh", "Recurring",     "Notify",       "Move"};
    // The assertion keeps the name table in step with ListCommand.
    static_assert(std::size(listCommands) == size_t(ListCommand::Count));
    QStringList names;
    for (const char *list : {"Schedule", "ToDo"})
        for (const char *command : listCommands)
            names << QString::fromLatin1(list) + QString::fromLatin1(command);
    names << QStringLiteral("Today") << QStringLiteral("PreviousYear") << QStringLiteral("PreviousMonth")
          << QStringLiteral("NextMonth") << QStringLiteral("NextYear");
    return names;
}

CalendarEnabling enabling(const CalendarState &state)
{
    CalendarEnabling on{};
    // Everything starts enabled, and only the record commands and Recurring are switched off. For
    // example, a day with records whose current record is in a series keeps Delete on and turns
    // Recurring off.
    on.fill(true);
    for (CalendarList list : {CalendarList::Schedule, CalendarList::ToDo}) {
        const CalendarListState &s = state.list(list);
        for (ListCommand c : {ListCommand::Delete, ListCommand::Print, ListCommand::Mark, ListCommand::Priority,
                              ListCommand::Notify, ListCommand::Move})
            on[size_t(commandOf(list, c))] = s.records;
        // A series starts from a record that is not in one; an empty day has none.
        on[size_t(commandOf(list, ListCommand::Recurring))] = s.records && !s.currentInSeries;
    }
    return on;
}

} // namespace qb
