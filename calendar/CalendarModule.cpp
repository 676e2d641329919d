/*
 * Describes the calendar module to the shell. It supplies the menu rows, the item that opens the
 * window, the button icon, the stored window placement, the table rules the module adds to the
 * data store, and the function that creates a TCalendarForm. Each menu row gives its own object
 * name and its parent's, and each command row is tied to a CalendarCommand; most of those are
 * per-list commands built by S and T.
 */
#include "calendar/CalendarModule.h"

#include "calendar/CalendarCommands.h"
#include "calendar/CalendarForm.h"
#include "calendar/CalendarRules.h"
#include "shell/FrameGlyphs.h"

#include <QPainter>

namespace qb {

namespace {

using glyph::Ink;

// S and T give the schedule's and the to-do list's version of a list command; both are constexpr,
// so they work in constant expressions.
constexpr CalendarCommand S(ListCommand command)
{
    return commandOf(CalendarList::Schedule, command);
}

constexpr CalendarCommand T(ListCommand command)
{
    return commandOf(CalendarList::ToDo, command);
}

QList<MenuEntry> calendarMenu()
{
    // Parents come before their children. First comes the top item, which has no parent, then each
    // list's submenu with its Priority row and the Low, Normal and High rows beneath it. After a
    // separator, the day-moving commands sit directly under the top item. The To-do submenu has no
    // Notification row, matching the to-do list, which leaves that command out.
    return {
        menuRow("MMCalendarItem", "", "C&alendar", "", Disabled),
        menuRow("ScheduleItem", "MMCalendarItem", "&Schedule", "Schedule operations"),
        commandRow(S(ListCommand::New), "MMCreateSchedule", "ScheduleItem", "&New event", "", "Create new event"),
        commandRow(S(ListCommand::Delete), "MMDeleteSchedule", "ScheduleItem", "&Delete event", "", "Delete selected event"),
        commandRow(S(ListCommand::Print), "MMReportSchedule", "ScheduleItem", "&Print", "", "Print schedule"),
        commandRow(S(ListCommand::Mark), "MMMarkSchedule", "ScheduleItem", "Done/&Undone", "", "Mark event as Done/Undone"),
        commandRow(S(ListCommand::DeleteDone), "MMDelDoneSchedule", "ScheduleItem", "Delete all &finished", "", "Delete all finished events"),
        commandMenuRow(S(ListCommand::Priority), "MMPriorSchedule", "ScheduleItem", "Pr&iority", "Set event's priority"),
        commandRow(S(ListCommand::PriorityLow), "MMCSchedulePriorLowItem", "MMPriorSchedule", "&Low", "", "Low priority"),
        commandRow(S(ListCommand::PriorityNormal), "MMCSchedulePriorNormItem", "MMPriorSchedule", "&Normal", "", "Normal priority"),
        commandRow(S(ListCommand::PriorityHigh), "MMCSchedulePriorHiItem", "MMPriorSchedule", "&High", "", "High priority"),
        commandRow(S(ListCommand::Recurring), "MMRepSchedule", "ScheduleItem", "&Recurring...", "Ctrl+R", "Adjust event's recurrance"),
        commandRow(S(ListCommand::Notify), "MMNotifySchedule", "ScheduleItem", "No&tification", "", "Notification mode"),
        commandRow(S(ListCommand::Move), "MMMoveSchedule", "ScheduleItem", "&Move", "Ctrl+M", "Change event's date"),
        menuRow("ToDoItem", "MMCalendarItem", "To-&do list", "To Do list operation"),
        commandRow(T(ListCommand::New), "MMCreateToDo", "ToDoItem", "New event", "", "Create new event"),
        commandRow(T(ListCommand::Delete), "MMDeleteToDo", "ToDoItem", "Delete event", "", "Delete selected event"),
        commandRow(T(ListCommand::Print), "MMReportToDo", "ToDoItem", "Print", "", "Print To Do list"),
        commandRow(T(ListCommand::Mark), "MMMarkToDo", "ToDoItem", "Done/Undone", "", "Mark event as Done/Undone"),
        commandRow(T(ListCommand::DeleteDone), "MMDelDoneToDo", "ToDoItem", "Delete all finished", "", "Delete all finished events"),
        commandMenuRow(T(ListCommand::Priority), "MMPriorToDo", "ToDoItem", "Priority", "Set event's priority"),
        commandRow(T(ListCommand::PriorityLow), "MMCToDoPriorLowItem", "MMPriorToDo", "Low", "", "Low priority"),
        commandRow(T(ListCommand::PriorityNormal), "MMCToDoPriorNormItem", "MMPriorToDo", "Normal", "", "Normal priority"),
        commandRow(T(ListCommand::PriorityHigh), "MMCToDoPriorHiItem", "MMPriorToDo", "High", "", "High priority"),
        commandRow(T(ListCommand::Recurring), "MMRepToDo", "ToDoItem", "Recurring...", "Ctrl+R", "Adjust event's recurrance"),
        commandRow(T(ListCommand::Move), "MMMoveToDo", "ToDoItem", "Move...", "Ctrl+M", "Change event's date"),
        separatorRow("MMCalendarItem"),
        commandRow(CalendarCommand::Today, "MMSelectorToday", "MMCalendarItem", "&Today", "", "Переход к сегоднящней дате"),
        commandRow(CalendarCommand::PreviousYear, "MMSelectorPYear", "MMCalendarItem", "P&revious year", "", "Переход к предыдущему году"),
        commandRow(CalendarCommand::PreviousMonth, "MMSelectorPMonth", "MMCalendarItem", "Previous m&onth", "", "Переход к предыдущему месяцу"),
        commandRow(CalendarCommand::NextMonth, "MMSelectorNMonth", "MMCalendarItem", "N&ext month", "", "Переход к следующему месяцу"),
        commandRow(CalendarCommand::NextYear, "MMSelectorNYear", "MMCalendarItem", "Next &year", "", "Переход к следующему году"),
    };
}

void drawModule(QPainter &p)
{
    // Draws a page with rounded corners, a red band, two rings on top and a 3 x 4 grid of day
    // squares.
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 17), 2, 2);
    p.setBrush(QColor(0xc6, 0x28, 0x28));
    p.setPen(Qt::NoPen);
    // The band is inset by 0.6, half the 1.2 outline: 2.5 + 0.6 = 3.1 and 19 - 1.2 = 17.8, so it
    // fills the page just inside the outline.
    p.drawRect(QRectF(3.1, 5.1, 17.8, 4));
    p.setBrush(Ink);
    p.drawRect(QRectF(6.5, 2.5, 1.6, 4));
    p.drawRect(QRectF(15.9, 2.5, 1.6, 4));
    // The squares start at x 5, 9, 13 and 17 and at y 11, 14.3 and 17.6. The last row ends at
    // 19.6, inside the page's bottom edge at 21.5.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(5 + col * 4, 11 + row * 3.3, 2.2, 2));
    }
}

QIcon calendarModuleIcon()
{
    return frameSizedIcon(drawModule);
}

} // namespace

ModuleDescription calendarModule()
{
    // The table rules are added to the data store through CalendarRules::addTo. createWindow
    // returns a new TCalendarForm built on the given context.
    return {
        .caption = "Calendar",
        .helpContext = 31,
        .className = "TCalendarForm",
        .menuName = "MMCalendarItem",
        .menu = calendarMenu(),
        .windowItem = itemRow("MMCalendarModeItem", "", "C&alendar", "Ctrl+F3", "Open Calendar window"),
        .buttonName = "MCalendarButton",
        .icon = &calendarModuleIcon,
        .placement = &Settings::calendarWindow,
        .tableRules = [](DataStore &store) { CalendarRules::addTo(store); },
        .createWindow = [](ModuleContext &context) -> ModuleWindow * { return new TCalendarForm(context); },
    };
}

} // namespace qb
