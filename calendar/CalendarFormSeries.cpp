#include "calendar/CalendarForm.h"

#include "calendar/CalendarListPanel.h"
#include "calendar/CalendarRepDelForm.h"
#include "calendar/CalendarRepForm.h"
#include "calendar/CalendarRules.h"
#include "calendar/CreateMeetForm.h"
#include "calendar/DayListReport.h"
#include "calendar/Meeting.h"
#include "calendar/Recurrence.h"
#include "platform/db/Table.h"
#include "platform/dbui/DataSource.h"
#include "platform/dbui/GuardedCall.h"
#include "shell/CurrentPrinter.h"

// The window's commands that hand over to the series, the printed lists and the meetings.
namespace qb {

void TCalendarForm::makeRecurring(CalendarList which)
{
    Table &t = table(which);
    if (t.isEditing() && !dbui::guardedCall(this, [&t] { t.post(); }))
        return;
    // Only an event that is not in a series yet can start one.
    if (t.isEmpty() || t.value(u"REP").toBool())
        return;
    const std::optional<SeriesRequest> request = askSeries(m_day, this, runnerFor<TCalendarRepForm>());
    if (!request)
        return;
    // The grid would re-read its rows for every copy: it looks again once at the end.
    const DataSourcePause pause(*list(which).source());
    dbui::guardedCall(this, [&] { generateSeries(t, m_day, *request, m_rules); });
    updateEnabling();
}

void TCalendarForm::removeCurrentEvent(CalendarList which)
{
    Table &t = table(which);
    if (!t.value(u"REP").toBool()) {
        dbui::guardedCall(this, [&t] { t.remove(); });
        return;
    }
    switch (askSeriesDelete(this, runnerFor<TCalendarRepDelForm>())) {
    case SeriesDeleteChoice::Single:
        dbui::guardedCall(this, [&t] { t.remove(); });
        break;
    case SeriesDeleteChoice::Group: {
        const QVariant repId = t.value(u"REPID");
        const DataSourcePause pause(*list(which).source());
        dbui::guardedCall(this, [&] { deleteSeries(t, repId); });
        break;
    }
    case SeriesDeleteChoice::Cancel:
        break;
    }
}

void TCalendarForm::print(CalendarList which)
{
    printDayList(table(which), m_day, currentPrinter());
}

void TCalendarForm::createMeeting(const QString &name)
{
    const std::optional<Meeting> meeting = askMeeting(name, m_day, this, runnerFor<TCreateMeetForm>());
    if (!meeting)
        return;
    dbui::guardedCall(this, [&] { addMeeting(context().data(), *meeting); });
    // The window keeps showing its own day.
    bringForward();
}

} // namespace qb
