#include "calendar/CalendarModule.h"

#include "calendar/CalendarForm.h"
#include "calendar/CalendarRules.h"
#include "shell/FrameGlyphs.h"

#include <QPainter>

namespace qb {

namespace {

using glyph::Ink;

QList<MenuEntry> calendarMenu()
{
    return {
        menuRow("MMCalendarItem", "", "C&alendar", "", Disabled),
        menuRow("ScheduleItem", "MMCalendarItem", "&Schedule", "Schedule operations"),
        itemRow("MMCreateSchedule", "ScheduleItem", "&New event", "", "Create new event"),
        itemRow("MMDeleteSchedule", "ScheduleItem", "&Delete event", "", "Delete selected event"),
        itemRow("MMReportSchedule", "ScheduleItem", "&Print", "", "Print schedule"),
        itemRow("MMMarkSchedule", "ScheduleItem", "Done/&Undone", "", "Mark event as Done/Undone"),
        itemRow("MMDelDoneSchedule", "ScheduleItem", "Delete all &finished", "", "Delete all finished events"),
        menuRow("MMPriorSchedule", "ScheduleItem", "Pr&iority", "Set event's priority"),
        itemRow("MMCSchedulePriorLowItem", "MMPriorSchedule", "&Low", "", "Low priority"),
        itemRow("MMCSchedulePriorNormItem", "MMPriorSchedule", "&Normal", "", "Normal priority"),
        itemRow("MMCSchedulePriorHiItem", "MMPriorSchedule", "&High", "", "High priority"),
        itemRow("MMRepSchedule", "ScheduleItem", "&Recurring...", "Ctrl+R", "Adjust event's recurrance"),
        itemRow("MMNotifySchedule", "ScheduleItem", "No&tification", "", "Notification mode"),
        itemRow("MMMoveSchedule", "ScheduleItem", "&Move", "Ctrl+M", "Change event's date"),
        menuRow("ToDoItem", "MMCalendarItem", "To-&do list", "To Do list operation"),
        itemRow("MMCreateToDo", "ToDoItem", "New event", "", "Create new event"),
        itemRow("MMDeleteToDo", "ToDoItem", "Delete event", "", "Delete selected event"),
        itemRow("MMReportToDo", "ToDoItem", "Print", "", "Print To Do list"),
        itemRow("MMMarkToDo", "ToDoItem", "Done/Undone", "", "Mark event as Done/Undone"),
        itemRow("MMDelDoneToDo", "ToDoItem", "Delete all finished", "", "Delete all finished events"),
        menuRow("MMPriorToDo", "ToDoItem", "Priority", "Set event's priority"),
        itemRow("MMCToDoPriorLowItem", "MMPriorToDo", "Low", "", "Low priority"),
        itemRow("MMCToDoPriorNormItem", "MMPriorToDo", "Normal", "", "Normal priority"),
        itemRow("MMCToDoPriorHiItem", "MMPriorToDo", "High", "", "High priority"),
        itemRow("MMRepToDo", "ToDoItem", "Recurring...", "Ctrl+R", "Adjust event's recurrance"),
        itemRow("MMMoveToDo", "ToDoItem", "Move...", "Ctrl+M", "Change event's date"),
        separatorRow("MMCalendarItem"),
        itemRow("MMSelectorToday", "MMCalendarItem", "&Today", "", "Переход к сегоднящней дате"),
        itemRow("MMSelectorPYear", "MMCalendarItem", "P&revious year", "", "Переход к предыдущему году"),
        itemRow("MMSelectorPMonth", "MMCalendarItem", "Previous m&onth", "", "Переход к предыдущему месяцу"),
        itemRow("MMSelectorNMonth", "MMCalendarItem", "N&ext month", "", "Переход к следующему месяцу"),
        itemRow("MMSelectorNYear", "MMCalendarItem", "Next &year", "", "Переход к следующему году"),
    };
}

void drawModule(QPainter &p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 17), 2, 2);
    p.setBrush(QColor(0xc6, 0x28, 0x28));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(3.1, 5.1, 17.8, 4));
    p.setBrush(Ink);
    p.drawRect(QRectF(6.5, 2.5, 1.6, 4));
    p.drawRect(QRectF(15.9, 2.5, 1.6, 4));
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
