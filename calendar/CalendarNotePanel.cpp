/*
 * Builds the Calendar window's note panel settings: the standard variant named CalendarNotes, with
 * its own toolbar and ruler names and button hints.
 */
#include "calendar/CalendarNotePanel.h"

namespace qb {

NotePanelVariant calendarNotePanel()
{
    NotePanelVariant v = NotePanelVariant::standard(QStringLiteral("CalendarNotes"));
    v.toolBarName = QStringLiteral("CalendarMemoToolBar");
    v.rulerName = QStringLiteral("CalendarRuler");
    v.leftAlignHint = QStringLiteral("Align left");
    v.middleAlignHint = QStringLiteral("Align right");
    v.copyItemHint = QStringLiteral("Copy selected item to clipoard");
    return v;
}

} // namespace qb
