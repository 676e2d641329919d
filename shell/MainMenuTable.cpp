#include "shell/MainMenuTable.h"

namespace qb {

namespace {
constexpr MenuEntry menu(const char *name, const char *parent, const char *caption, const char *hint = "",
                         unsigned flags = 0)
{
    return {MenuEntry::Menu, name, parent, caption, "", hint, flags};
}
constexpr MenuEntry item(const char *name, const char *parent, const char *caption, const char *shortcut,
                         const char *hint, unsigned flags = 0)
{
    return {MenuEntry::Item, name, parent, caption, shortcut, hint, flags};
}
constexpr MenuEntry separator(const char *parent)
{
    return {MenuEntry::Separator, "", parent, "", "", "", 0};
}
} // namespace

const QList<MenuEntry> &mainMenuEntries()
{
    static const QList<MenuEntry> entries{
        menu("MMFileItem", "", "&File"),
        item("MMImportItem", "MMFileItem", "&Add data...", "", "Append new Quillbook data files"),
        item("MMClearItem", "MMFileItem", "&Clear tables...", "", "Clear selected tables"),
        separator("MMFileItem"),
        item("MMCfgItem", "MMFileItem", "&Preferences...", "Ctrl+Shift+F11", "Adjust Quillbook parameters"),
        item("MMPrintersetupItem", "MMFileItem", "Pr&inter setup...", "", "Adjust printer settings"),
        separator("MMFileItem"),
        item("MMRunREM", "MMFileItem", "&Reminder", "", "Run Quillbook Reminder"),
        item("MMRunQS", "MMFileItem", "&Quick Schedule", "", "Run Quillbook Quick Schedule"),
        item("MMRunSynch", "MMFileItem", "&Synchronizer", "", "Run Quillbook Synchronizer"),
        separator("MMFileItem"),
        item("MMExitItem", "MMFileItem", "E&xit", "", "Close Quillbook"),

        menu("MMContactsItem", "", "&Contacts", "", Disabled),
        item("MMContNewFolderItem", "MMContactsItem", "New &folder", "", "Create new folder"),
        item("MMContDeleteFolderItem", "MMContactsItem", "&Delete folder", "", "Delete selected folder"),
        item("MMCreateContactItem", "MMContactsItem", "Ne&w contact", "", "Create new contact"),
        item("MMDeleteContactItem", "MMContactsItem", "Delete con&tact", "", "Delete selected contact"),
        item("MMMoveContItem", "MMContactsItem", "&Move...", "Ctrl+M", "Move contact to another folder"),
        item("MMPrintContactItem", "MMContactsItem", "&Print", "", "Print contact report"),
        menu("MMCSortItem", "MMContactsItem", "&Sorting", "Sorting mode"),
        item("MMCSortAscItem", "MMCSortItem", "&Ascending", "", "Ascending sorting", Radio | Checked),
        item("MMCSortDescItem", "MMCSortItem", "&Descending", "", "Descending sorting", Radio),
        menu("MMCBookmarkItem", "MMContactsItem", "&Bookmark", "Bookmark operations"),
        item("MMCCreateBookmarkItem", "MMCBookmarkItem", "&New", "Shift+F1", "Create new bookmark"),
        item("MMCGotoBookmarkItem", "MMCBookmarkItem", "&Go to", "Shift+F2", "Go to existing bookmark", Disabled),

        menu("MMNotesItem", "", "&Notes", "", Disabled),
        item("MMNoteNewFolderItem", "MMNotesItem", "New &folder", "", "Create new folder"),
        item("MMNoteDeleteFolderItem", "MMNotesItem", "&Delete folder", "", "Delete selected folder"),
        item("MMCreateNote", "MMNotesItem", "Ne&w note", "", "Create new note"),
        item("MMDeleteNote", "MMNotesItem", "Delete no&te", "", "Delete selected note"),
        item("MMMoveNoteItem", "MMNotesItem", "&Move...", "Ctrl+M", "Move note to another folder"),
        menu("MMNSortItem", "MMNotesItem", "&Sorting", "Sorting mode"),
        item("MMNSortAscItem", "MMNSortItem", "&Ascending", "", "Ascending sorting", Radio | Checked),
        item("MMNSortDescItem", "MMNSortItem", "&Descending", "", "Descending sorting", Radio),
        menu("MMNBookmarkItem", "MMNotesItem", "&Bookmark", "Bookmark operations"),
        item("MMNCreateBookmarkItem", "MMNBookmarkItem", "&New", "Shift+F1", "Create new bookmark"),
        item("MMNGotoBookmarkItem", "MMNBookmarkItem", "&Go to", "Shift+F2", "Go to existing bookmark", Disabled),

        menu("MMCalendarItem", "", "C&alendar", "", Disabled),
        menu("ScheduleItem", "MMCalendarItem", "&Schedule", "Schedule operations"),
        item("MMCreateSchedule", "ScheduleItem", "&New event", "", "Create new event"),
        item("MMDeleteSchedule", "ScheduleItem", "&Delete event", "", "Delete selected event"),
        item("MMReportSchedule", "ScheduleItem", "&Print", "", "Print schedule"),
        item("MMMarkSchedule", "ScheduleItem", "Done/&Undone", "", "Mark event as Done/Undone"),
        item("MMDelDoneSchedule", "ScheduleItem", "Delete all &finished", "", "Delete all finished events"),
        menu("MMPriorSchedule", "ScheduleItem", "Pr&iority", "Set event's priority"),
        item("MMCSchedulePriorLowItem", "MMPriorSchedule", "&Low", "", "Low priority"),
        item("MMCSchedulePriorNormItem", "MMPriorSchedule", "&Normal", "", "Normal priority"),
        item("MMCSchedulePriorHiItem", "MMPriorSchedule", "&High", "", "High priority"),
        item("MMRepSchedule", "ScheduleItem", "&Recurring...", "Ctrl+R", "Adjust event's recurrance"),
        item("MMNotifySchedule", "ScheduleItem", "No&tification", "", "Notification mode"),
        item("MMMoveSchedule", "ScheduleItem", "&Move", "Ctrl+M", "Change event's date"),
        menu("ToDoItem", "MMCalendarItem", "To-&do list", "To Do list operation"),
        item("MMCreateToDo", "ToDoItem", "New event", "", "Create new event"),
        item("MMDeleteToDo", "ToDoItem", "Delete event", "", "Delete selected event"),
        item("MMReportToDo", "ToDoItem", "Print", "", "Print To Do list"),
        item("MMMarkToDo", "ToDoItem", "Done/Undone", "", "Mark event as Done/Undone"),
        item("MMDelDoneToDo", "ToDoItem", "Delete all finished", "", "Delete all finished events"),
        menu("MMPriorToDo", "ToDoItem", "Priority", "Set event's priority"),
        item("MMCToDoPriorLowItem", "MMPriorToDo", "Low", "", "Low priority"),
        item("MMCToDoPriorNormItem", "MMPriorToDo", "Normal", "", "Normal priority"),
        item("MMCToDoPriorHiItem", "MMPriorToDo", "High", "", "High priority"),
        item("MMRepToDo", "ToDoItem", "Recurring...", "Ctrl+R", "Adjust event's recurrance"),
        item("MMMoveToDo", "ToDoItem", "Move...", "Ctrl+M", "Change event's date"),
        separator("MMCalendarItem"),
        item("MMSelectorToday", "MMCalendarItem", "&Today", "", "Переход к сегоднящней дате"),
        item("MMSelectorPYear", "MMCalendarItem", "P&revious year", "", "Переход к предыдущему году"),
        item("MMSelectorPMonth", "MMCalendarItem", "Previous m&onth", "", "Переход к предыдущему месяцу"),
        item("MMSelectorNMonth", "MMCalendarItem", "N&ext month", "", "Переход к следующему месяцу"),
        item("MMSelectorNYear", "MMCalendarItem", "Next &year", "", "Переход к следующему году"),

        menu("MMCallsItem", "", "Ca&lls", "", Disabled),
        menu("NumItem", "MMCallsItem", "&Number", "Phone numbers operations"),
        item("MMCallsDialItem", "NumItem", "&Dial", "", "Dial phone number"),
        item("MMCallsOuterItem", "NumItem", "&Incoming", "", "Incoming call registration"),
        item("MMCallsSaveItem", "NumItem", "&Save", "", "Save phone information", Disabled),
        item("MMCallsClearItem", "NumItem", "&Clear", "", "Delete phone number information", Disabled),
        separator("MMCallsItem"),
        item("MMCallsDeleteItem", "MMCallsItem", "&Delete calls", "", "Delte selected calls"),
        menu("MMCallsStatItem", "MMCallsItem", "&Statistics", "Show statistics"),
        item("MMCallsStatByAbonentItem", "MMCallsStatItem", "&Abonent...", "Ctrl+Alt+A",
             "Show statistics for specified abonent"),
        item("MMCallsStatByNumberItem", "MMCallsStatItem", "&Number...", "Ctrl+Alt+N",
             "Show statistics for specified number"),
        separator("MMCallsItem"),
        item("MMCallsTodayItem", "MMCallsItem", "&Today", "", "Переход к сегоднящней дате"),
        item("MMCallsPrevYItem", "MMCallsItem", "P&revious year", "", "Переход к предыдущему году"),
        item("MMCallsPrevMItem", "MMCallsItem", "Previ&ous month", "", "Переход к предыдущему месяцу"),
        item("MMCallsNextMItem", "MMCallsItem", "N&ext month", "", "Переход к следующему месяцу"),
        item("MMCallsNextYItem", "MMCallsItem", "Next &year", "", "Переход к следующему году"),

        menu("MMMailItem", "", "&Mail", "", Disabled),
        item("MMCreateMailItem", "MMMailItem", "&New message", "", "Create new message"),
        item("MMDeleteMailItem", "MMMailItem", "&Delete message", "", "Delete selected message"),
        separator("MMMailItem"),
        item("MMClipItem", "MMMailItem", "A&ttachments...", "", "Show attachments"),
        item("MMHeaderItem", "MMMailItem", "&Header...", "", "Show message's header"),
        item("MMKOIItem", "MMMailItem", "KOI&8-R...", "", "Read message in KOI8-R codepage"),
        separator("MMMailItem"),
        item("MMConnectItem", "MMMailItem", "&Connect", "Ctrl+E", "Connect to server"),
        item("MMDisconnectItem", "MMMailItem", "D&isconnect", "Ctrl+I", "Disconnect from server"),
        separator("MMMailItem"),
        item("MMMailSummaryItem", "MMMailItem", "Mail&box contents", "", "Show current mailbox contents", Disabled),
        item("MMDeliverMailItem", "MMMailItem", "D&eliver all", "Ctrl+L", "Deliver mail messages"),
        item("MMSendMailItem", "MMMailItem", "&Send all", "", "Send all messages"),
        item("MMGetMailItem", "MMMailItem", "&Recieve all", "", "Recieve all messages"),

        menu("MMToolsItem", "", "&Tools"),
        item("MMCalcItem", "MMToolsItem", "&Calculator", "Ctrl+A", "Show/hide calculator"),
        item("MMSyncItem", "MMToolsItem", "Time &synchronization...", "Ctrl+S", "Synchronize system time"),
        item("MMTZItem", "MMToolsItem", "Time &zones...", "Ctrl+T", "Show time zones information"),

        menu("MMModeItem", "", "&Window"),
        item("MMContactsModeItem", "MMModeItem", "&Contacts", "Ctrl+F1", "Open Contacts window", Radio),
        item("MMNotesModeItem", "MMModeItem", "&Notes", "Ctrl+F2", "Open Notes window", Radio),
        item("MMCalendarModeItem", "MMModeItem", "C&alendar", "Ctrl+F3", "Open Calendar window", Radio),
        item("MMCallsModeItem", "MMModeItem", "Ca&lls", "Ctrl+F4", "Open Calls window", Radio),
        item("MMMailModeItem", "MMModeItem", "&Mail", "Ctrl+F5", "Open Mail window", Radio),
        separator("MMModeItem"),
        item("MMTileItem", "MMModeItem", "&Tile", "", "Arrange windows"),
        item("MMCascadeItem", "MMModeItem", "Ca&scade", "", "Cascade windows"),
        item("MMMinimAllItem", "MMModeItem", "Minimi&ze all", "", "Minimize all windows"),
        item("MMArrangeItem", "MMModeItem", "Arrange &icons", "", "Arrange minimized icons"),

        menu("MMHelpItem", "", "&?"),
        item("MMContentsItem", "MMHelpItem", "&Contents", "", "Display the help contents page for Quillbook"),
        item("MMAboutItem", "MMHelpItem", "&About...", "", "Display general information about Quillbook"),
    };
    return entries;
}

const QList<ToolButtonEntry> &mainToolBarEntries()
{
    static const QList<ToolButtonEntry> entries{
        {"MContactsButton", "Contacts", "MMContactsModeItem"},
        {"MNotesButton", "Notes", "MMNotesModeItem"},
        {"MCalendarButton", "Calendar", "MMCalendarModeItem"},
        {"MCallsButton", "Calls", "MMCallsModeItem"},
        {"MMailButton", "Mail", "MMMailModeItem"},
        {nullptr, nullptr, nullptr},
        {"MTileButton", "Tile", "MMTileItem"},
        {"MCascadeButton", "Cascade", "MMCascadeItem"},
        {nullptr, nullptr, nullptr},
        {"MCalcButton", "Calculator", "MMCalcItem"},
        {"MSyncButton", "Time synchronization", "MMSyncItem"},
        {"MTZButton", "Time zones", "MMTZItem"},
        {nullptr, nullptr, nullptr},
        {"MHelpButton", "Help", "MMContentsItem"},
    };
    return entries;
}

} // namespace qb
