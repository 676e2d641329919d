/*
 * The calls window builds three regions. A cool bar holds the day selector, the delete and
 * statistics buttons and a record navigator. A fixed-width left panel holds the month calendar and
 * the dialer. The right panel is a splitter with the day's call grid above the notes of the
 * current call. Menu items and buttons are bound to commands in m_commands, which route to dial,
 * save, clear, delete, statistics and the day steps. The calls table is filtered to the picked
 * day, and every scroll, post, delete or view reset of it re-runs the enabling and the notes
 * update. Statistics refilter the table to one abonent or number for the dialog and then restore
 * the day's filter.
 */
#include "calls/CallsForm.h"

#include "calls/CallStatForm.h"
#include "calls/CallsColumns.h"
#include "calls/CallsDialer.h"
#include "calls/CallsGlyphs.h"
#include "calls/CallsNotePanel.h"
#include "calls/DialString.h"
#include "calls/NoLineService.h"
#include "data/DataStore.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/dbui/DataSource.h"
#include "platform/dbui/GuardedCall.h"
#include "platform/richtext/DBRichEdit.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Now.h"
#include "platform/telephony/LineService.h"
#include "shell/DaySelector.h"
#include "shell/DialogRunner.h"
#include "shell/MonthCalendar.h"
#include "shell/RichNotePanel.h"
#include "shell/SelectedDay.h"
#include "shell/WindowParts.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb {

namespace {

const QString Caption = QStringLiteral("Quillbook");
constexpr QSize InitialSize(700, 500);
// What the Abonent column leaves besides the other columns and a scroll bar.
constexpr int AbonentSlack = 8;
// Used with setFixedWidth, so the left panel never grows with the window; the right panel takes
// all the extra width.
constexpr int LeftPanelWidth = 236;
// The notes panel's minimum height, also used by applyStoredSizes so the stored grid height never
// squeezes the notes below it.
constexpr int NotesMinimum = 80;

// Puts the day's filter back however the statistics end.
class DayFilterRestore {
public:
    // Takes the bookmark before the statistics filter replaces the day's, so the same record can
    // be found again afterwards.
    DayFilterRestore(Table &table, const QDate &day, const Bookmark &current)
        : m_table(table), m_day(day), m_current(current)
    {
    }
    ~DayFilterRestore()
    {
        // The error is caught here because a destructor is implicitly noexcept, and a DbError
        // leaving it would terminate the program.
        try {
            showDay(m_table, m_day);
            // A null bookmark means there was no current record, so there is nothing to go back
            // to.
            if (!m_current.isNull())
                m_table.gotoBookmark(m_current);
        } catch (const DbError &e) {
            showErrorBox(e.message());
        }
    }
    // Copying is deleted so the day's filter cannot be restored twice by two copies.
    DayFilterRestore(const DayFilterRestore &) = delete;
    DayFilterRestore &operator=(const DayFilterRestore &) = delete;

private:
    Table &m_table;
    QDate m_day;
    Bookmark m_current;
};

} // namespace

TCallsForm::TCallsForm(ModuleContext &context, std::unique_ptr<LineService> line)
    : ModuleWindow(context), m_commands(QStringLiteral("TCallsForm"), callsCommandNames())
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("CallsBody"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // buildCoolBar must run first: it creates m_days, m_source and m_deleteButton, which the left
    // panel (calendar) and right panel (grid, key hook) use.
    layout->addWidget(buildCoolBar(body));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(buildLeftPanel());
    row->addWidget(buildRightPanel(), 1);
    layout->addLayout(row, 1);
    setWidget(body);
    resize(InitialSize);

    // The context's menu items are bound on top of the buttons bound while building, so one
    // command can drive several widgets, and enabling it reaches all of them.
    for (const ModuleContext::MenuItem &item : context.menuItems())
        m_commands.bind(item.first, item.second);
    // Needs m_days and m_dialer, so it comes after the panels are built.
    connectCommands();
    setLineService(std::move(line));

    // Today's calls, with the enabling and the layout of the settings.
    dayChanged(currentDate());
    place();
    applyStoredSizes();
    // From here on dayChanged also writes the state line; during construction that step is
    // skipped.
    m_creating = false;
}

TCallsForm::~TCallsForm()
{
    // The window goes with the program: a call still on the line is ended.
    if (m_line) {
        // Disconnected first, so that signals the line sends while closing reach no handler of a
        // window being destroyed.
        m_line->disconnect(this);
        m_line->closeLine();
    }
}

Table &TCallsForm::table() const
{
    return context().data().callsTable();
}

MonthCalendar *TCallsForm::selector() const
{
    return m_days->calendar();
}

QLabel *TCallsForm::datePanel() const
{
    return m_days->datePanel();
}

QString TCallsForm::stateLine() const
{
    // For example, three records in the table give "Calls: 3 rec.".
    return QStringLiteral("Calls: %1 rec.").arg(table().recordCount());
}

void TCallsForm::clipboardChanged()
{
    m_notesPanel->clipboardChanged();
}

void TCallsForm::storePanelSizes(Settings &settings) const
{
    // m_gridHeight follows each splitter drag, so what is stored is the grid's height as the user
    // left it.
    settings.callsPos = m_gridHeight;
}

// --- layout ---------------------------------------------------------------------------------

QWidget *TCallsForm::buildCoolBar(QWidget *owner)
{
    auto *bar = new QWidget(owner);
    bar->setObjectName(QStringLiteral("CallsCoolBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The object names of the day selector's parts, in the order DaySelectorNames takes them.
    static const DaySelectorNames names{"CallsNavPanel",         "CallsSelectorPrevYButton", "CallsSelectorPrevMButton",
                                        "CallsDatePanel",        "CallsSelectorNextMButton", "CallsSelectorNextYButton",
                                        "CallsSelectorTodayButton", "CallsSelector"};
    m_days = new DaySelector(names, owner);
    // The step buttons go through m_commands, so their enabling and their action are the same as
    // the matching menu items'.
    m_commands.bind(CallsCommand::PreviousYear, m_days->button(DayStep::PreviousYear));
    m_commands.bind(CallsCommand::PreviousMonth, m_days->button(DayStep::PreviousMonth));
    m_commands.bind(CallsCommand::NextMonth, m_days->button(DayStep::NextMonth));
    m_commands.bind(CallsCommand::NextYear, m_days->button(DayStep::NextYear));
    m_commands.bind(CallsCommand::Today, m_days->button(DayStep::Today));
    layout->addWidget(parts::coolBarBand(m_days->bar(), bar));

    auto *tools = new QToolBar(bar);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setIconSize(QSize(16, 16));
    tools->setMovable(false);
    // Kept in a member because the grid's Ctrl+Delete key hook in buildRightPanel needs this
    // button.
    m_deleteButton = parts::addToolButton(tools, "CallsDeleteButton", callsGlyph(CallsGlyph::DeleteCall), "Delete call");
    m_commands.bind(CallsCommand::Delete, m_deleteButton);
    QToolButton *statistics =
        parts::addToolButton(tools, "CallsStatButton", callsGlyph(CallsGlyph::Statistics), "Statistics");
    auto *statMenu = new QMenu(statistics);
    statMenu->setObjectName(QStringLiteral("CallsStatMenu"));
    m_commands.bind(CallsCommand::StatisticsByAbonent,
                    parts::addMenuItem(statMenu, "CallsStatAbonentItem", "&Abonent...", ""));
    m_commands.bind(CallsCommand::StatisticsByNumber,
                    parts::addMenuItem(statMenu, "CallsStatNumberItem", "&Number...", ""));
    statistics->setMenu(statMenu);
    // InstantPopup opens the Abonent/Number menu on the first click instead of running a default
    // action.
    statistics->setPopupMode(QToolButton::InstantPopup);
    m_commands.bind(CallsCommand::Statistics, statistics);
    layout->addWidget(parts::coolBarBand(tools, bar));

    auto *buttons = new QWidget(bar);
    buttons->setObjectName(QStringLiteral("CallsButtonsPanel"));
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(2, 0, 2, 0);
    // The one data source over the calls table, shared by the navigator, the grid and the notes
    // panel.
    m_source = new DataSource(&table(), this);
    m_source->setObjectName(QStringLiteral("CallsSource"));
    auto *navigator = new DBNavigator(buttons);
    navigator->setObjectName(QStringLiteral("CallsDBNavigator"));
    navigator->setDataSource(m_source);
    navigator->setHints(QStringLiteral("First"), QStringLiteral("Previous"), QStringLiteral("Next"),
                        QStringLiteral("Last"));
    buttonsLayout->addWidget(navigator);
    buttonsLayout->addStretch(1);
    layout->addWidget(parts::coolBarBand(buttons, bar), 1);
    return bar;
}

QWidget *TCallsForm::buildLeftPanel()
{
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("CallsLeftPanel"));
    left->setFixedWidth(LeftPanelWidth);
    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The calendar belongs to m_days, which buildCoolBar has already created.
    layout->addWidget(m_days->calendar());
    auto *line = new QFrame(left);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    m_dialer = new CallsDialer(left);
    m_commands.bind(CallsCommand::Dial, m_dialer->dialButton());
    m_commands.bind(CallsCommand::Incoming, m_dialer->incomingButton());
    m_commands.bind(CallsCommand::Save, m_dialer->saveButton());
    m_commands.bind(CallsCommand::Clear, m_dialer->clearButton());
    layout->addWidget(m_dialer, 1);
    return left;
}

QWidget *TCallsForm::buildRightPanel()
{
    auto *right = new QWidget;
    right->setObjectName(QStringLiteral("CallsRifhtPanel"));
    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, right);
    m_splitter->setObjectName(QStringLiteral("CallsSplitter"));
    // Neither the grid nor the notes can be dragged down to zero height.
    m_splitter->setChildrenCollapsible(false);

    m_grid = new DBGrid(m_splitter);
    m_grid->setObjectName(QStringLiteral("CallsDBGrid"));
    m_grid->setDataSource(m_source);
    m_grid->setColumns(dayListColumns(m_grid->fontMetrics()));
    m_grid->setOptions(DBGrid::Titles | DBGrid::ColumnLines | DBGrid::RowLines | DBGrid::AlwaysShowSelection
                       | DBGrid::RowSelect | DBGrid::MultiSelect);
    // Read-only: records are added only by saveCall and removed only by deleteCalls.
    m_grid->setReadOnly(true);
    // Rows are at least 19 px high, or 4 px taller than the font; for example, a 16 px font gives
    // 20 px rows.
    m_grid->verticalHeader()->setDefaultSectionSize(qMax(19, m_grid->fontMetrics().height() + 4));
    auto *gridMenu = new QMenu(m_grid);
    gridMenu->setObjectName(QStringLiteral("CallsGridPopupMenu"));
    // Delete is bound a second time here, to the pop-up item, so both places enable together.
    m_commands.bind(CallsCommand::Delete,
                    parts::addMenuItem(gridMenu, "CallsGridDeleteItem", "&Delete", "Delete selected calls"));
    m_grid->setPopupMenu(gridMenu);
    // Ctrl+Delete presses Delete, and only while it is enabled.
    m_grid->setKeyHook(recordListKeys(nullptr, m_deleteButton));
    // The filter catches the grid's resizes so the Abonent column can be refitted.
    m_grid->installEventFilter(this);
    // A model reset can change the columns, so the last column's width is computed again.
    connect(m_grid->model(), &QAbstractItemModel::modelReset, this, &TCallsForm::fitAbonentColumn);
    m_splitter->addWidget(m_grid);

    m_notesBox = new QWidget(m_splitter);
    m_notesBox->setObjectName(QStringLiteral("CallsNotesPanel"));
    m_notesBox->setMinimumHeight(NotesMinimum);
    auto *notesLayout = new QVBoxLayout(m_notesBox);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->setSpacing(0);
    m_notesPanel = new RichNotePanel(callsNotePanel(), context().dialogs(), m_notesBox);
    // The notes edit the NOTE field of whichever record the shared data source is on.
    m_notesPanel->bind(m_source, QStringLiteral("NOTE"));
    notesLayout->addWidget(m_notesPanel->toolBar());
    notesLayout->addWidget(m_notesPanel->body(), 1);
    m_splitter->addWidget(m_notesBox);
    // When the splitter grows, the extra height goes to the notes and the grid keeps its height.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter);
    return right;
}

void TCallsForm::applyStoredSizes()
{
    m_gridHeight = context().settings().callsPos;
    // The total is at least grid + handle + NotesMinimum. For example, a stored 245, handle 5 and
    // splitter 300 give max(300, 330) = 330, so the sizes are {245, 80}.
    const int column = qMax(m_splitter->height(), m_gridHeight + m_splitter->handleWidth() + NotesMinimum);
    m_splitter->setSizes({m_gridHeight, column - m_gridHeight - m_splitter->handleWidth()});
    // Connected after setSizes; from then on each drag records the grid's real height for
    // storePanelSizes.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_gridHeight = m_grid->height(); });
    fitAbonentColumn();
}

void TCallsForm::fitAbonentColumn()
{
    // The last column is the Abonent column and takes whatever width the others leave.
    const int columns = m_grid->model()->columnCount();
    // With no columns there is nothing to fit, and columns - 1 would be an invalid index.
    if (columns == 0)
        return;
    int others = 0;
    for (int c = 0; c < columns - 1; ++c)
        others += m_grid->columnWidth(c);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // For example, a 460 px grid, 300 px of other columns and a 16 px scroll bar leave 460 - 300 -
    // 16 - 8 = 136 px. A negative result is clamped to 0.
    m_grid->setColumnWidth(columns - 1, qMax(0, m_grid->width() - others - scrollBar - AbonentSlack));
}

bool TCallsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::Resize)
        fitAbonentColumn();
    // The event is always passed on, so the filter only watches and never consumes.
    return ModuleWindow::eventFilter(watched, event);
}

// --- wiring ---------------------------------------------------------------------------------

void TCallsForm::connectCommands()
{
    m_commands.onRun(CallsCommand::Dial, this, [this] { dial(); });
    m_commands.onRun(CallsCommand::Incoming, this, [this] { startIncoming(); });
    m_commands.onRun(CallsCommand::Save, this, [this] { saveCall(); });
    m_commands.onRun(CallsCommand::Clear, this, [this] { clearCall(); });
    m_commands.onRun(CallsCommand::Delete, this, [this] { deleteCalls(); });
    m_commands.onRun(CallsCommand::StatisticsByAbonent, this, [this] { showStatistics(CallField::Abonent); });
    m_commands.onRun(CallsCommand::StatisticsByNumber, this, [this] { showStatistics(CallField::Number); });
    m_commands.onRun(CallsCommand::Today, this, [this] { goToday(); });
    m_commands.onRun(CallsCommand::PreviousYear, this, [this] { stepYears(-1); });
    m_commands.onRun(CallsCommand::PreviousMonth, this, [this] { stepMonths(-1); });
    m_commands.onRun(CallsCommand::NextMonth, this, [this] { stepMonths(1); });
    m_commands.onRun(CallsCommand::NextYear, this, [this] { stepYears(1); });
    // A click in the calendar goes through selectDay, like the step commands.
    connect(m_days, &DaySelector::dayPicked, this, [this](const QDate &day) { selectDay(day); });

    // The record commands and the notes follow the day's calls, however they change.
    Table &t = table();
    const auto refresh = [this] {
        updateEnabling();
        updateNotesPanel();
    };
    connect(&t, &Table::afterScroll, this, refresh);
    connect(&t, &Table::afterPost, this, refresh);
    connect(&t, &Table::afterDelete, this, refresh);
    connect(&t, &Table::viewReset, this, refresh);
    // Whether a call is being timed decides which dialer commands are on.
    connect(m_dialer, &CallsDialer::timingChanged, this, [this] { updateEnabling(); });
    // The contacts window's dial request lands here; it fills the dialer but places no call.
    context().host().setDialHandler(
        [this](const QString &number, const QString &abonent) { fillFromContact(number, abonent); });
}

void TCallsForm::setLineService(std::unique_ptr<LineService> line)
{
    // The old line is cut off from this window before it closes, so its closing signals do not
    // reach these handlers.
    if (m_line) {
        m_line->disconnect(this);
        m_line->closeLine();
    }
    // Without a line every dial fails, as on a machine without a line device.
    m_line = line ? std::move(line) : std::make_unique<NoLineService>();
    // Once the call is answered, or over, the line is given up; the length runs on until the
    // call is saved or cleared.
    connect(m_line.get(), &LineService::callConnected, this, [this] { m_line->closeLine(); });
    connect(m_line.get(), &LineService::callDisconnected, this, [this] { m_line->closeLine(); });
    // The timing started by dial() keeps running after a failure, so the call can still be saved
    // or cleared.
    connect(m_line.get(), &LineService::dialFailed, this, [this] { lineFailed(); });
}

// --- the day --------------------------------------------------------------------------------

bool TCallsForm::postPending()
{
    Table &t = table();
    // True when nothing was being edited or the guarded post succeeded; false when the post
    // failed.
    return !t.isEditing() || dbui::guardedCall(this, [&t] { t.post(); });
}

void TCallsForm::selectDay(const QDate &day)
{
    // Skips the reload only when the day is the one shown and the calendar also shows it; an
    // invalid date is ignored.
    if (!day.isValid() || (day == m_day && selector()->selectedDate() == day))
        return;
    // Pending edits are posted before the table's filter moves to another day.
    postPending();
    dayChanged(day);
}

void TCallsForm::goToday()
{
    selectDay(currentDate());
}

void TCallsForm::stepMonths(int months)
{
    selectDay(monthsAway(m_day, months));
}

void TCallsForm::stepYears(int years)
{
    selectDay(yearsAway(m_day, years));
}

void TCallsForm::dayChanged(const QDate &day)
{
    m_days->showDay(day);
    m_day = day;
    // A database error here is handled by guardedCall, and the selector, state line and enabling
    // are still updated.
    dbui::guardedCall(this, [this, &day] { showDay(table(), day); });
    if (!m_creating)
        writeStateLine();
    updateEnabling();
    updateNotesPanel();
}

// --- enabling -------------------------------------------------------------------------------

void TCallsForm::updateEnabling()
{
    // Table signals can arrive before the dialer exists; nothing is enabled until it does.
    if (!m_dialer)
        return;
    m_state.timing = m_dialer->isTiming();
    m_state.records = !table().isEmpty();
    const CallsEnabling on = enabling(m_state);
    // m_applied holds the last set applied, so the frequent scroll signals touch the commands only
    // when a flag actually changes.
    if (m_applied && *m_applied == on)
        return;
    m_applied = on;
    for (int i = 0; i < m_commands.size(); ++i)
        m_commands.setEnabled(i, on[size_t(i)]);
}

void TCallsForm::updateNotesPanel()
{
    if (!m_notesPanel)
        return;
    // The notes belong to the current record, so on an empty day the editor is read-only and its
    // ruler and tool bar are hidden.
    const bool call = !table().isEmpty();
    m_notesPanel->editor()->setReadOnly(!call);
    m_notesPanel->ruler()->setVisible(call);
    m_notesPanel->toolBar()->setVisible(call);
}

// --- the dialer -----------------------------------------------------------------------------

void TCallsForm::dial()
{
    // The call is timed whatever the line makes of it.
    m_dialer->startCall(false);
    // Enabling is updated before the line is used, so Save and Clear are on even if the line fails
    // at once.
    updateEnabling();
    // The dial string is built from the current settings; for example, tone dialling with no
    // prefixes and "5551234" gives "T5551234".
    m_line->placeCall(dialString(context().settings(), m_dialer->number()));
}

void TCallsForm::startIncoming()
{
    // An incoming call is only timed; the line is not used.
    m_dialer->startCall(true);
    updateEnabling();
}

void TCallsForm::lineFailed()
{
    m_line->closeLine();
    messageBox(Caption, QStringLiteral("Unable to dial number"), QMessageBox::Critical, QMessageBox::Ok, this);
}

void TCallsForm::saveCall()
{
    // With no call being timed there is nothing to log.
    if (!m_dialer->isTiming())
        return;
    // Pausing fixes the length, so the seconds written are the seconds shown.
    m_dialer->pauseCall();
    // Stamped when saved, not when the call began.
    const LoggedCall call{currentDateTime(), m_dialer->abonent(), m_dialer->number(), m_dialer->seconds(),
                          m_dialer->isIncoming()};
    if (!dbui::guardedCall(this, [this, &call] { logCall(table(), call); })) {
        // Nothing was stored: the call goes on, to be saved again or cleared.
        m_dialer->resumeCall();
        return;
    }
    // The dialer is emptied only after the record is stored.
    m_dialer->endCall();
    updateEnabling();
    writeStateLine();
}

void TCallsForm::clearCall()
{
    // Discards the call in progress without writing a record.
    m_dialer->endCall();
    updateEnabling();
}

void TCallsForm::fillFromContact(const QString &number, const QString &abonent)
{
    bringForward();
    m_dialer->fill(number, abonent);
    // The focus goes to the number so it can be checked or edited before dialling.
    m_dialer->numberEdit()->setFocus(Qt::OtherFocusReason);
}

// --- the log --------------------------------------------------------------------------------

QList<Bookmark> TCallsForm::targets() const
{
    // Two or more selected rows are deleted together. With one row or none selected, only the
    // current record is deleted, and an empty table gives nothing.
    if (m_grid->selectedCount() >= 2)
        return m_grid->selectedBookmarks();
    if (table().isEmpty())
        return {};
    return {table().bookmark()};
}

void TCallsForm::deleteCalls()
{
    if (table().isEmpty())
        return;
    // Anything but Yes cancels, and no rows are gathered.
    if (messageBox(Caption, QStringLiteral("Delete calls?"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                   this)
        != QMessageBox::Yes)
        return;
    // The targets are taken after the dialog, from the selection as it is then.
    const QList<Bookmark> rows = targets();
    dbui::guardedCall(this, [this, &rows] { removeCalls(table(), rows); });
    updateEnabling();
    writeStateLine();
}

void TCallsForm::showStatistics(CallField field)
{
    Table &t = table();
    // Returns on an empty table, and also when a pending edit fails to post, so the filter never
    // changes over an unsaved record.
    if (t.isEmpty() || !postPending())
        return;
    // The abonent or number of the current record is the value all the listed calls must share.
    const QString value = t.value(fieldName(field)).toString();
    {
        // Scoped to this block: the day's filter and the record come back at the closing brace,
        // after the dialog, or on the early return below.
        const DayFilterRestore restore(t, m_day, t.bookmark());
        if (!dbui::guardedCall(this, [&] { t.setFilter(statisticsFilter(field, value)); }))
            return;
        TCallStatForm dialog(t, this);
        // m_runDialog, when set, runs the dialog instead of exec().
        runDialog<QDialog>(dialog, m_runDialog);
    }
    // Runs after the restore, so the buttons, notes and count match the day's calls again.
    updateEnabling();
    updateNotesPanel();
    writeStateLine();
}

} // namespace qb
