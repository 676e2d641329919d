#pragma once

#include <QIcon>

namespace qb {

// The pictures of the calendar window's buttons, drawn at 16 x 16.
enum class CalendarGlyph {
    NewEvent,
    DeleteEvent,
    Print,
    Mark,
    DeleteDone,
    Priority,
    Recurring,
    Notify,
    Move,
};

QIcon calendarGlyph(CalendarGlyph glyph);

} // namespace qb
