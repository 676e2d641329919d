#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace qb {

class DataStore;

// An event made from a contact: with a time it goes into the schedule, without one into the
// to-do list.
struct Meeting {
    QString subject;
    QDate day;
    std::optional<QTime> time;
};

// Appends the meeting to its table and posts it under the calendar's date guard, so it keeps its
// own day whatever day the calendar shows; the other fields take their defaults. A record still
// being typed in that table is posted first, by the usual rule. A post the table rejects is
// cancelled and its DbError propagates. Raises DbError for an invalid day.
void addMeeting(DataStore &store, const Meeting &meeting);

} // namespace qb
