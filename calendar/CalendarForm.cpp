/*
 * Runs the calendar window: a date bar, the to-do list under the month selector, and the day's
 * schedule above a notes editor that follows whichever list has focus. Commands from the menu and
 * from the date-bar buttons go through m_commands to handlers. Most handlers post the schedule's
 * pending edit, take the grid's target rows and call a free operation inside dbui::guardedCall.
 * Day changes pass through selectDay, postBoth and dayChanged, which refilter both tables and
 * recompute the enabling. The enabling is cached in m_applied, and panel sizes are tracked as the
 * splitters move so storePanelSizes can save them.
 */
#include "calendar/CalendarForm.h"

#include "calendar/CalendarListPanel.h"
#include "calendar/CalendarMoveForm.h"
#include "calendar/CalendarNotePanel.h"
#include "calendar/CalendarRules.h"
#include "calendar/EventOperations.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DataSource.h"
#include "platform/dbui/GuardedCall.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Now.h"
#include "platform/system/UpdateNotification.h"
#include "shell/DaySelector.h"
#include "shell/MonthCalendar.h"
#include "shell/RichNotePanel.h"
#include "shell/SelectedDay.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb {

namespace {

const QString Caption = QStringLiteral("Quillbook");
// The minimum width of both main panes, and the floor for the right pane when stored sizes are
// applied.
constexpr int SplitterMinimum = 242;
constexpr QSize InitialSize(700, 500);

constexpr std::array<CalendarList, 2> BothLists{CalendarList::Schedule, CalendarList::ToDo};

} // namespace



// The widgets are built before anything is bound, because buildDateBar binds the day buttons and
// the handlers need the panels.
TCalendarForm::TCalendarForm(ModuleContext &context)
    : ModuleWindow(context),
      m_commands(QStringLiteral("TCalendarForm"), calendarCommandNames()),
      m_rules(CalendarRules::addTo(context.data()))
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("CalendarBody"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(buildDateBar(body));
    m_splitter = new QSplitter(Qt::Horizontal, body);
    m_splitter->setObjectName(QStringLiteral("CalendarSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setOpaqueResize(true);
    m_splitter->addWidget(buildLeftPanel());
    m_splitter->addWidget(buildRightPanel());
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter, 1);
    setWidget(body);
    resize(InitialSize);

    // The menu items are bound after the date-bar buttons, then every handler is connected.
    for (const ModuleContext::MenuItem &item : context.menuItems())
        m_commands.bind(item.first, item.second);
    connectCommands();

    // The day of today, filtered, with the enabling and the layout of the settings.
    m_settingDay = true;
    // While m_settingDay is set, dayChanged does not write the state line for this first day.
    dayChanged(currentDate());
    m_settingDay = false;
    // applyStoredSizes follows place() and the layout, so the sizes it reads come from the built
    // widgets.
    place();
    applyStoredSizes();
    enterList(CalendarList::Schedule);
    // enterList highlighted the schedule; switching it off leaves neither list highlighted until a
    // grid gains focus.
    m_schedule->setHighlighted(false);
}

TCalendarForm::~TCalendarForm()
{
    // The rules outlive the window: posts after it are left as they are.
    m_rules.setSelectedDay(std::nullopt);
}

// Any value other than Schedule gives the to-do panel.
CalendarListPanel &TCalendarForm::list(CalendarList which) const
{
    return which == CalendarList::Schedule ? *m_schedule : *m_toDo;
}

Table &TCalendarForm::table(CalendarList which) const
{
    return list(which).table();
}

QString TCalendarForm::stateLine() const
{
    return QStringLiteral("Calendar: ") + QLocale().toString(m_day, QLocale::ShortFormat);
}

void TCalendarForm::clipboardChanged()
{
    m_notesPanel->clipboardChanged();
}

void TCalendarForm::storePanelSizes(Settings &settings) const
{
    // These are fields updated by the splitter handlers, not sizes read back from the widgets.
    settings.calendarPos = m_leftWidth;
    settings.schedulePos = m_scheduleHeight;
}

// --- layout ---------------------------------------------------------------------------------

QWidget *TCalendarForm::buildDateBar(QWidget *owner)
{
    // Object names for the date bar's widgets, handed to the DaySelector.
    static const DaySelectorNames names{"CalendarToolPanel", "SelectorPrevYButton", "SelectorPrevMButton",
                                        "SelectorShowPanel", "SelectorNextMButton", "SelectorNextYButton",
                                        "SelectorTodayButton", "SelectorCalendar"};
    m_days = new DaySelector(names, owner);
    // The month calendar is taken out of the date bar and placed in the left panel by
    // buildLeftPanel, so this must run first.
    m_selector = m_days->calendar();
    m_datePanel = m_days->datePanel();
    // Binding the buttons makes each day command's handler and enabled state apply to its button.
    m_commands.bind(CalendarCommand::PreviousYear, m_days->button(DayStep::PreviousYear));
    m_commands.bind(CalendarCommand::PreviousMonth, m_days->button(DayStep::PreviousMonth));
    m_commands.bind(CalendarCommand::NextMonth, m_days->button(DayStep::NextMonth));
    m_commands.bind(CalendarCommand::NextYear, m_days->button(DayStep::NextYear));
    m_commands.bind(CalendarCommand::Today, m_days->button(DayStep::Today));
    return m_days->bar();
}

QWidget *TCalendarForm::buildLeftPanel()
{
    m_leftPanel = new QWidget;
    m_leftPanel->setObjectName(QStringLiteral("CalendarLeftPanel"));
    m_leftPanel->setMinimumWidth(SplitterMinimum);
    auto *layout = new QVBoxLayout(m_leftPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_selector);
    m_toDo = new CalendarListPanel(toDoList(), context().data().toDoTable(), m_commands, m_leftPanel);
    layout->addWidget(m_toDo, 1);
    return m_leftPanel;
}

QWidget *TCalendarForm::buildRightPanel()
{
    auto *right = new QWidget;
    right->setObjectName(QStringLiteral("CalendarRightPanel"));
    right->setMinimumWidth(SplitterMinimum);
    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scheduleSplitter = new QSplitter(Qt::Vertical, right);
    m_scheduleSplitter->setObjectName(QStringLiteral("CalendarScheduleSplitter"));
    m_scheduleSplitter->setChildrenCollapsible(false);
    // The schedule sits above the notes in a vertical splitter.
    m_schedule = new CalendarListPanel(scheduleList(), context().data().scheduleTable(), m_commands, m_scheduleSplitter);
    m_scheduleSplitter->addWidget(m_schedule);

    auto *notes = new QWidget(m_scheduleSplitter);
    notes->setObjectName(QStringLiteral("CalendarNotesPanel"));
    auto *notesLayout = new QVBoxLayout(notes);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->setSpacing(0);
    m_notesPanel = new RichNotePanel(calendarNotePanel(), context().dialogs(), notes);
    // The notes start on the schedule's source; enterList rebinds them when focus moves to the
    // other list.
    m_notesPanel->bind(m_schedule->source(), QStringLiteral("NOTES"));
    // Open edits both lists' events and posts them afterwards.
    m_notesPanel->setOpenTables([this] { return QList<Table *>{&table(CalendarList::ToDo), &table(CalendarList::Schedule)}; });
    notesLayout->addWidget(m_notesPanel->toolBar());
    notesLayout->addWidget(m_notesPanel->body(), 1);
    m_scheduleSplitter->addWidget(notes);
    // Extra height goes to the notes, so the schedule keeps its stored height.
    m_scheduleSplitter->setStretchFactor(0, 0);
    m_scheduleSplitter->setStretchFactor(1, 1);
    layout->addWidget(m_scheduleSplitter);
    return right;
}

void TCalendarForm::applyStoredSizes()
{
    const Settings &settings = context().settings();
    m_leftWidth = settings.calendarPos;
    m_scheduleHeight = settings.schedulePos;
    // The total is at least the left width plus 242 px, so the right pane fits even before the
    // splitter has its real width. For example, width 0 and a stored 250 give the sizes {250,
    // 242}.
    const int total = qMax(m_splitter->width(), m_leftWidth + SplitterMinimum);
    m_splitter->setSizes({m_leftWidth, total - m_leftWidth});
    // The schedule's pane holds its caption and tool bar above the grid.
    const int above = m_schedule->caption()->sizeHint().height() + m_schedule->grid()->y() - m_schedule->caption()->height();
    // The larger of two estimates of that space is used: the measured offset corrected to the
    // caption's preferred height, and the difference between the panel's and the grid's size
    // hints.
    const int paneAbove = qMax(above, m_schedule->sizeHint().height() - m_schedule->grid()->sizeHint().height());
    const int pane = m_scheduleHeight + paneAbove;
    // At least 100 px are left for the notes below the schedule.
    const int column = qMax(m_scheduleSplitter->height(), pane + 100);
    m_scheduleSplitter->setSizes({pane, column - pane});
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        // The left width falls back to its old value if sizes() has no first entry.
        m_leftWidth = m_splitter->sizes().value(0, m_leftWidth);
        fitColumns();
    });
    // The grid's height is stored, which is the same quantity applyStoredSizes adds the space
    // above to.
    connect(m_scheduleSplitter, &QSplitter::splitterMoved, this,
            [this] { m_scheduleHeight = m_schedule->grid()->height(); });
    fitColumns();
}

void TCalendarForm::fitColumns()
{
    m_toDo->fitSubjectColumn();
    m_schedule->fitSubjectColumn();
}

void TCalendarForm::resizeEvent(QResizeEvent *event)
{
    ModuleWindow::resizeEvent(event);
    // Only the schedule's subject column refits here; both refit when the vertical divider between
    // the panes moves.
    if (m_schedule)
        m_schedule->fitSubjectColumn();
}

// --- wiring ---------------------------------------------------------------------------------

void TCalendarForm::connectCommands()
{
    m_commands.onRun(CalendarCommand::Today, this, [this] { goToday(); });
    m_commands.onRun(CalendarCommand::PreviousYear, this, [this] { stepYears(-1); });
    m_commands.onRun(CalendarCommand::PreviousMonth, this, [this] { stepMonths(-1); });
    m_commands.onRun(CalendarCommand::NextMonth, this, [this] { stepMonths(1); });
    m_commands.onRun(CalendarCommand::NextYear, this, [this] { stepYears(1); });
    // A day picked in the selector goes through selectDay, the same as the buttons.
    connect(m_days, &DaySelector::dayPicked, this, [this](const QDate &day) { selectDay(day); });
    for (CalendarList which : BothLists)
        connectList(which);
    context().host().setMeetingHandler([this](const QString &name) { createMeeting(name); });
}

void TCalendarForm::connectList(CalendarList which)
{
    // A list command gets a handler only if the command set offers it.
    const auto on = [&](ListCommand command, std::function<void()> run) {
        if (m_commands.offers(commandOf(which, command)))
            m_commands.onRun(commandOf(which, command), this, std::move(run));
    };
    on(ListCommand::New, [this, which] { newEvent(which); });
    on(ListCommand::Delete, [this, which] { deleteEvents(which); });
    on(ListCommand::Print, [this, which] { print(which); });
    on(ListCommand::Mark, [this, which] { markDone(which); });
    on(ListCommand::DeleteDone, [this, which] { deleteFinished(which); });
    // Priorities are 1 for low, 2 for normal and 3 for high.
    on(ListCommand::PriorityLow, [this, which] { setPriority(which, 1); });
    on(ListCommand::PriorityNormal, [this, which] { setPriority(which, 2); });
    on(ListCommand::PriorityHigh, [this, which] { setPriority(which, 3); });
    on(ListCommand::Recurring, [this, which] { makeRecurring(which); });
    // Notify always acts on the schedule, whichever list it was bound for.
    on(ListCommand::Notify, [this] { toggleNotify(); });
    on(ListCommand::Move, [this, which] { moveEvents(which); });

    CalendarListPanel &panel = list(which);
    DBGrid *grid = panel.grid();
    // The filter lets focus entering a grid switch the active list (see eventFilter).
    grid->installEventFilter(this);
    connect(grid, &DBGrid::cellClicked, this, [this, which](int column) { cellClicked(which, column); });
    connect(grid, &DBGrid::currentColumnChanged, this, [this, which] { list(which).applyColumnOptions(); });
    // When the hook returns true, the key is consumed before the grid sees it.
    grid->setKeyHook([this, which](QKeyEvent *event) { return gridKey(which, event); });
    Table &t = panel.table();
    // The record commands follow the day's records, Recurring the current record.
    connect(&t, &Table::afterScroll, this, [this] { updateEnabling(); });
    connect(&t, &Table::afterInsert, this, [this] { updateEnabling(); });
    connect(&t, &Table::afterPost, this, [this] { updateEnabling(); });
    connect(&t, &Table::afterDelete, this, [this] { updateEnabling(); });
    connect(&t, &Table::afterCancel, this, [this] { updateEnabling(); });
}

bool TCalendarForm::eventFilter(QObject *watched, QEvent *event)
{
    // Focus entering either grid makes that list active; the event is still passed on to the base
    // class.
    if (event->type() == QEvent::FocusIn) {
        for (CalendarList which : BothLists)
            if (watched == list(which).grid())
                enterList(which);
    }
    return ModuleWindow::eventFilter(watched, event);
}

void TCalendarForm::enterList(CalendarList which)
{
    for (CalendarList other : BothLists)
        list(other).setHighlighted(other == which);
    // The notes are rebound only when the active list changes, while the column options are
    // applied on every entry.
    if (m_notesList != which) {
        m_notesList = which;
        m_notesPanel->bind(list(which).source(), QStringLiteral("NOTES"));
    }
    list(which).applyColumnOptions();
}

// --- the day --------------------------------------------------------------------------------

void TCalendarForm::postBoth()
{
    // The to-do list is posted first, and each post runs in its own guardedCall.
    for (CalendarList which : {CalendarList::ToDo, CalendarList::Schedule}) {
        Table &t = table(which);
        if (t.isEditing())
            dbui::guardedCall(this, [&t] { t.post(); });
    }
}

void TCalendarForm::selectDay(const QDate &day)
{
    // An invalid date is ignored. The same day is ignored only when the selector already shows it,
    // so a selector out of step gets resynced.
    if (!day.isValid() || (day == m_day && m_selector->selectedDate() == day))
        return;
    postBoth();
    dayChanged(day);
}

void TCalendarForm::goToday()
{
    selectDay(currentDate());
}

void TCalendarForm::stepMonths(int months)
{
    selectDay(monthsAway(m_day, months));
}

void TCalendarForm::stepYears(int years)
{
    selectDay(yearsAway(m_day, years));
}

void TCalendarForm::dayChanged(const QDate &day)
{
    // The flag is read on entry; it is set only during the constructor's first call.
    const bool wasSetting = m_settingDay;
    m_days->showDay(day);
    m_day = day;
    // The form and the rules get the new day before both tables are refiltered.
    m_rules.setSelectedDay(day);
    dbui::guardedCall(this, [this, &day] {
        showDay(table(CalendarList::ToDo), day);
        showDay(table(CalendarList::Schedule), day);
    });
    if (!wasSetting)
        writeStateLine();
    // The filter changed the records, so the enabling is recomputed.
    updateEnabling();
}

// --- enabling -------------------------------------------------------------------------------

void TCalendarForm::updateEnabling()
{
    for (CalendarList which : BothLists) {
        const Table &t = table(which);
        CalendarListState &s = which == CalendarList::Schedule ? m_state.schedule : m_state.toDo;
        // `records` means the filtered table is non-empty; REP is read only then.
        s.records = !t.isEmpty();
        s.currentInSeries = !t.isEmpty() && t.value(u"REP").toBool();
    }
    const CalendarEnabling on = enabling(m_state);
    // Every post calls this; most change nothing (a series posts thousands of copies).
    if (m_applied && *m_applied == on)
        return;
    // m_applied is empty until the first call, so the first state is always applied.
    m_applied = on;
    // Command i matches enabling index i because m_commands was built from calendarCommandNames in
    // CalendarCommand order; commands not offered are skipped.
    for (int i = 0; i < m_commands.size(); ++i)
        if (m_commands.offers(i))
            m_commands.setEnabled(i, on[size_t(i)]);
}

// --- the grids ------------------------------------------------------------------------------

void TCalendarForm::cellClicked(CalendarList which, int column)
{
    CalendarListPanel &panel = list(which);
    Table &t = panel.table();
    const QString field = panel.grid()->columnField(column);
    // SUBJECT switches to edit options and does nothing else, while TIME does nothing at all.
    if (field == QLatin1String("SUBJECT")) {
        panel.useEditOptions();
        return;
    }
    if (field == QLatin1String("TIME"))
        return;
    panel.useBrowseOptions();
    if (t.isEmpty())
        return;
    if (field == QLatin1String("DONE") || field == QLatin1String("NOTIFY")) {
        // DONE and NOTIFY toggle only the current record, through its bookmark.
        dbui::guardedCall(this, [&] { toggleFlag(t, {t.bookmark()}, field); });
    } else if (field == QLatin1String("PRIORITY")) {
        dbui::guardedCall(this, [&t] {
            if (!t.isEditing())
                t.edit();
            // The priority steps to nextPriority and is posted at once, starting an edit first if
            // none is open.
            t.setValue(QStringView(u"PRIORITY"), nextPriority(t.value(u"PRIORITY")));
            t.post();
        });
    } else if (field == QLatin1String("REP") && !t.value(u"REP").toBool()) {
        // Only a record outside a series can start one; a click on REP of a series record does
        // nothing.
        makeRecurring(which);
    }
}

bool TCalendarForm::gridKey(CalendarList which, QKeyEvent *event)
{
    DBGrid *grid = list(which).grid();
    const bool ctrlDelete = event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier;
    const bool shiftInsert = event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier;
    // Every other key makes the grid writable again and passes through.
    if (!ctrlDelete && !shiftInsert) {
        grid->setReadOnly(false);
        return false;
    }
    // The grid's own delete and insert must not act.
    grid->setReadOnly(true);
    // Shift+Insert always creates a record. Ctrl+Delete deletes only when Delete is enabled, but
    // the key is consumed either way.
    if (shiftInsert)
        newEvent(which);
    else if (m_commands.isEnabled(commandOf(which, ListCommand::Delete)))
        deleteEvents(which);
    return true;
}

// --- event commands -------------------------------------------------------------------------

void TCalendarForm::newEvent(CalendarList which)
{
    Table &t = table(which);
    // A failed post of the schedule's pending edit stops the insert; the to-do list is not posted
    // here.
    if (which == CalendarList::Schedule && t.isEditing() && !dbui::guardedCall(this, [&t] { t.post(); }))
        return;
    // Focus and the active list move first, so the highlight and the notes follow the new record.
    list(which).grid()->setFocus(Qt::OtherFocusReason);
    enterList(which);
    // DATE comes from the before-post rule when the record is posted.
    dbui::guardedCall(this, [&t] { t.insert(); });
    updateEnabling();
}

void TCalendarForm::deleteEvents(CalendarList which)
{
    Table &t = table(which);
    // An empty list shows no prompt.
    if (t.isEmpty())
        return;
    if (messageBox(Caption, QStringLiteral("Delete selected event?"), QMessageBox::Question,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    // For each target, a null bookmark removes the current record, and the record being edited is
    // removed in place. Otherwise the table moves to the bookmark, and the target is skipped if
    // that fails.
    const QList<Bookmark> rows = list(which).targets();
    for (const Bookmark &bm : rows) {
        // An event of a series deleted with its group may already be gone.
        if (!bm.isNull() && !(t.isEditing() && bm == t.bookmark()) && !t.gotoBookmark(bm))
            continue;
        removeCurrentEvent(which);
    }
    // The table is written once, after all removals.
    writeTableNow(which);
    updateEnabling();
}

void TCalendarForm::markDone(CalendarList which)
{
    Table &t = table(which);
    // Same pattern: only the schedule's pending edit is posted first, and a failed post stops the
    // command.
    if (which == CalendarList::Schedule && t.isEditing() && !dbui::guardedCall(this, [&t] { t.post(); }))
        return;
    const QList<Bookmark> rows = list(which).targets();
    dbui::guardedCall(this, [&] { toggleFlag(t, rows, u"DONE"); });
}

void TCalendarForm::deleteFinished(CalendarList which)
{
    Table &t = table(which);
    // No emptiness check here, because the sweep covers every day, not only the selected one.
    if (messageBox(Caption, QStringLiteral("Delete all finished events?"), QMessageBox::Question,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    {
        // The sweep goes through every day's events: the grid looks again once it is over.
        const DataSourcePause pause(*list(which).source());
        dbui::guardedCall(this, [&t] { qb::deleteFinished(t); });
    }
    // The sweep switched the day filter off and on; the grid shows the selected day again,
    // whatever the write below does.
    writeTableNow(which);
    updateEnabling();
}

void TCalendarForm::setPriority(CalendarList which, int priority)
{
    // The schedule flag is passed on, and a failed schedule post stops the command.
    Table &t = table(which);
    const bool schedule = which == CalendarList::Schedule;
    if (schedule && t.isEditing() && !dbui::guardedCall(this, [&t] { t.post(); }))
        return;
    const QList<Bookmark> rows = list(which).targets();
    // A to-do event still being typed stays unposted.
    dbui::guardedCall(this, [&] { qb::setPriority(t, rows, priority, schedule); });
}

void TCalendarForm::toggleNotify()
{
    Table &t = table(CalendarList::Schedule);
    if (t.isEditing() && !dbui::guardedCall(this, [&t] { t.post(); }))
        return;
    // The target rows are taken after the post, from the schedule only.
    const QList<Bookmark> rows = m_schedule->targets();
    dbui::guardedCall(this, [&] { toggleFlag(t, rows, u"NOTIFY"); });
}

void TCalendarForm::moveEvents(CalendarList which)
{
    Table &t = table(which);
    if (which == CalendarList::Schedule && t.isEditing() && !dbui::guardedCall(this, [&t] { t.post(); }))
        return;
    // The rows are taken before the dialog, and cancelling it changes nothing.
    const QList<Bookmark> rows = list(which).targets();
    const std::optional<QDate> day = askMoveDate(m_day, this, runnerFor<TCalendarMoveForm>());
    if (!day)
        return;
    // The rules go with the move, and the enabling is recomputed because the day may have lost
    // records.
    dbui::guardedCall(this, [&] { qb::moveEvents(t, rows, *day, m_rules); });
    updateEnabling();
}

bool TCalendarForm::writeTableNow(CalendarList which)
{
    // The table id comes from the panel's description and is saved to the install directory.
    const DataStore::TableId id = list(which).description().table;
    bool written = true;
    try {
        context().data().save(id, context().installDir());
    } catch (const DbError &e) {
        // The change stays in memory and is written with the next save; the user must know it
        // is not on disk yet.
        written = false;
        // A failed write returns false after the error box.
        showErrorBox(e.message(), this);
    }
    // The update notification is posted whether or not the write succeeded.
    postUpdateNotification();
    return written;
}

} // namespace qb
