#pragma once

#include <QPixmap>

namespace qb {

// The marks the calendar's lists paint in their cells.
enum class CalendarMark { Done, Recurring, Notify, HighPriority, LowPriority };

QPixmap calendarMark(CalendarMark mark);

} // namespace qb
