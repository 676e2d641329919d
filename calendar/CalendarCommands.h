#pragma once

#include <QStringList>
#include <array>

namespace qb {

// The two lists of the calendar window.
enum class CalendarList { Schedule, ToDo };

// The commands each list has (the to-do list has no Notification).
enum class ListCommand {
    New,
    Delete,
    Print,
    Mark,           // Done/Undone
    DeleteDone,     // Delete all finished
    Priority,       // the button with its drop-down and the main menu's sub-menu
    PriorityLow,
    PriorityNormal,
    PriorityHigh,
    Recurring,
    Notify,
    Move,
    Count
};

// Every command of the calendar window: the schedule's, the to-do list's, then the day's.
enum class CalendarCommand {
    FirstScheduleCommand = 0,
    FirstToDoCommand = int(ListCommand::Count),
    Today = 2 * int(ListCommand::Count),
    PreviousYear,
    PreviousMonth,
    NextMonth,
    NextYear,
    Count
};

constexpr CalendarCommand commandOf(CalendarList list, ListCommand command)
{
    return CalendarCommand(int(list) * int(ListCommand::Count) + int(command));
}

QStringList calendarCommandNames();

// What the enabling follows, per list: whether the selected day has records, and whether the
// current record belongs to a series.
struct CalendarListState {
    bool records = false;
    bool currentInSeries = false;

    friend bool operator==(const CalendarListState &, const CalendarListState &) = default;
};

struct CalendarState {
    CalendarListState schedule;
    CalendarListState toDo;

    const CalendarListState &list(CalendarList which) const { return which == CalendarList::Schedule ? schedule : toDo; }
};

using CalendarEnabling = std::array<bool, size_t(CalendarCommand::Count)>;

// Every command's enabled state: New, Delete all finished, the priority items and the day
// commands always; the record commands when the day has records; Recurring when the current
// record can start a series.
CalendarEnabling enabling(const CalendarState &state);

} // namespace qb
