#pragma once

#include <QDate>
#include <QVariant>

namespace qb {

class CalendarRules;
class Table;

// What the Recurring dialog asks for: copies every `interval` days up to and including `lastDay`.
struct SeriesRequest {
    int interval = 1;
    QDate lastDay;
};

// The smallest and largest interval between the members of a series, in days.
inline constexpr int MinSeriesInterval = 1;
inline constexpr int MaxSeriesInterval = 60;

// Makes the current record of a calendar table the source of a series: any pending edit is
// posted first (by the usual day rule), the record gets REP = true and REPID = its ID, and a copy
// is appended on startDay + k * interval for every such day not later than request.lastDay. A
// copy takes the source's SUBJECT, NOTES, PRIORITY and, where the table has them, TIME and
// NOTIFY; DONE keeps its default. All posts run under the date guard of `rules`. The interval is
// brought into 1..60. Returns the number of copies; the cursor ends on the source record.
//
// Raises DbError before changing anything when there is no current record, it already belongs to
// a series, the table lacks a calendar field or a day is invalid. A post the table rejects stops
// the generation: that record is cancelled, the copies posted before it stay, and the error
// propagates.
//
// Every copy is appended and posted like a typed record, so a grid showing the table re-reads
// its rows several times per copy: a century of daily copies takes about 0.1 s on the bare table
// and seconds under a grid. A window should post its pending edits and then switch its data
// sources off (DataSource::setEnabled) around this call and deleteSeries().
int generateSeries(Table &table, QDate startDay, const SeriesRequest &request, CalendarRules &rules);

// Deletes every record of the table, on every day, whose REPID is `repId` (a series, its source
// included). A pending edit is posted first; the filter is switched off for the sweep and put back
// as it was afterwards, also when a deletion fails. An empty or non-numeric repId deletes
// nothing. Returns how many records were deleted.
int deleteSeries(Table &table, const QVariant &repId);

} // namespace qb
