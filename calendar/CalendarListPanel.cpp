#include "calendar/CalendarListPanel.h"

#include "calendar/CalendarGlyphs.h"
#include "calendar/CalendarMarks.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/dbui/DataSource.h"
#include "shell/WindowParts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace qb {

namespace {

using C = ListCommand;

// These are the options both grid modes share; the browse set and the edit set each add their own
// flags to them.
constexpr DBGrid::Options BrowseSet =
    DBGrid::Titles | DBGrid::ColumnLines | DBGrid::RowLines | DBGrid::AlwaysShowSelection;

// Builds a read-only mark column. Only its title is styled, with the given font, colour and
// alignment; its cells get their pictures from paintMark.
DBGridColumn markColumn(const char *field, const char *title, QColor color, bool bold, bool italic, int width,
                        bool centred)
{
    DBGridColumn c(QString::fromLatin1(field), QString::fromLatin1(title), width);
    QFont font;
    font.setBold(bold);
    font.setItalic(italic);
    c.titleFont = font;
    c.titleColor = color;
    if (centred)
        c.titleAlignment = Qt::AlignCenter;
    c.readOnly = true;
    return c;
}

const QColor Lime(0x00, 0xff, 0x00);
const QColor Yellow(0xff, 0xff, 0x00);

} // namespace

const CalendarListDescription &scheduleList()
{
    // Column order matters here: SUBJECT must come last, because fitSubjectColumn widens the last
    // column. The schedule's drop-down items have hints, it has a NOTIFY column and the
    // Notification command, its done mark is not dropped, and SUBJECT leaves 9 pixels of slack.
    static const CalendarListDescription d{
        CalendarList::Schedule,
        DataStore::Schedule,
        "CalendarSchedule",
        "CapSchedulePanel",
        "Schedule",
        "CSchedulePrior",
        true,
        true,
        {markColumn("DONE", "V", Lime, true, true, 18, false), markColumn("PRIORITY", "!", Qt::red, true, false, 9, true),
         markColumn("REP", "R", Qt::blue, false, false, 18, true), markColumn("NOTIFY", "N", Yellow, false, false, 18, true),
         DBGridColumn(QStringLiteral("TIME"), QStringLiteral("Time")),
         DBGridColumn(QStringLiteral("SUBJECT"), QStringLiteral("Event"))},
        0,
        9,
    };
    return d;
}

const CalendarListDescription &toDoList()
{
    // The to-do list has no TIME or NOTIFY column and no hints in its priority drop-down. Its done
    // mark drops 1 pixel, and SUBJECT leaves 7 pixels of slack.
    static const CalendarListDescription d{
        CalendarList::ToDo,
        DataStore::ToDo,
        "CalendarToDo",
        "CapToDoPanel",
        "To-do list",
        "CToDoPrior",
        false,
        false,
        {markColumn("DONE", "V", Lime, true, true, 18, true), markColumn("PRIORITY", "!", Qt::red, true, false, 9, true),
         markColumn("REP", "R", Qt::blue, false, false, 18, true),
         DBGridColumn(QStringLiteral("SUBJECT"), QStringLiteral("Event"))},
        1,
        7,
    };
    return d;
}

CalendarListPanel::CalendarListPanel(const CalendarListDescription &description, Table &table,
                                     Commands<CalendarCommand> &commands, QWidget *parent)
    : QWidget(parent), m_description(description), m_table(table)
{
    // Each child's object name is the description's prefix plus a suffix, such as
    // "CalendarScheduleDBGrid", so the two panels' widgets have different names.
    const QString prefix = QString::fromLatin1(description.prefix);
    const auto name = [&prefix](const char *suffix) { return prefix + QLatin1String(suffix); };
    const auto command = [&description](ListCommand c) { return commandOf(description.list, c); };

    // The navigator and the grid both read the table through this one DataSource.
    m_source = new DataSource(&table, this);
    m_source->setObjectName(name("Source"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    // The caption bar carries the navigator at its right end; the tool bar has the full width.
    auto *captionBar = new QWidget(this);
    captionBar->setObjectName(name("CaptionBar"));
    captionBar->setAutoFillBackground(true);
    auto *captionLayout = new QHBoxLayout(captionBar);
    captionLayout->setContentsMargins(0, 0, 0, 0);
    captionLayout->setSpacing(4);
    m_caption = new QLabel(QString::fromLatin1(description.captionText), captionBar);
    m_caption->setObjectName(QString::fromLatin1(description.captionName));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_caption->setAutoFillBackground(true);
    m_caption->setContentsMargins(4, 2, 4, 2);
    captionLayout->addWidget(m_caption, 1);
    m_navigator = new DBNavigator(captionBar);
    m_navigator->setObjectName(name("DBNavigator"));
    m_navigator->setDataSource(m_source);
    m_navigator->setHints(QStringLiteral("First"), QStringLiteral("Previous"), QStringLiteral("Next"),
                          QStringLiteral("Last"));
    captionLayout->addWidget(m_navigator);
    // This runs only once the caption and its bar exist, because setHighlighted recolours both;
    // the panel starts unhighlighted.
    setHighlighted(false);
    layout->addWidget(captionBar);

    auto *tools = new QToolBar(this);
    tools->setObjectName(name("ToolBar"));
    tools->setIconSize(QSize(16, 16));
    tools->setMovable(false);
    const auto button = [&](const char *suffix, CalendarGlyph glyph, const char *hint, ListCommand c) {
        QToolButton *b = parts::addToolButton(tools, name(suffix), calendarGlyph(glyph), QString::fromLatin1(hint));
        commands.bind(command(c), b);
        return b;
    };
    button("NewButton", CalendarGlyph::NewEvent, "New event", C::New);
    button("DeleteButton", CalendarGlyph::DeleteEvent, "Delete event", C::Delete);
    button("ReportButton", CalendarGlyph::Print, "Print", C::Print);
    button("MarkButton", CalendarGlyph::Mark, "Done/Undone", C::Mark);
    button("DelDoneButton", CalendarGlyph::DeleteDone, "Delete all finished", C::DeleteDone);
    QToolButton *priority = button("PriorButton", CalendarGlyph::Priority, "Priority", C::Priority);
    auto *priorityMenu = new QMenu(priority);
    const QString menuPrefix = QString::fromLatin1(description.priorityMenuPrefix);
    priorityMenu->setObjectName(menuPrefix + QStringLiteral("PopupMenu"));
    // The three priority items share one prefix, which gives names such as
    // "CSchedulePriorLowItem". Their hints are left empty when the description turns hints off.
    const auto priorityItem = [&](const char *suffix, const char *caption, const char *hint, ListCommand c) {
        commands.bind(command(c), parts::addMenuItem(priorityMenu, menuPrefix + QLatin1String(suffix), caption,
                                                     description.priorityHints ? QString::fromLatin1(hint) : QString()));
    };
    priorityItem("LowItem", "&Low", "Low priority", C::PriorityLow);
    priorityItem("NormItem", "&Normal", "Normal priority", C::PriorityNormal);
    priorityItem("HiItem", "&High", "High priority", C::PriorityHigh);
    priority->setMenu(priorityMenu);
    priority->setPopupMode(QToolButton::InstantPopup);
    button("RepButton", CalendarGlyph::Recurring, "Recurring", C::Recurring);
    // Without a NOTIFY column, the Notification command is passed to leaveOut instead of being
    // bound to a button.
    if (description.hasNotify)
        button("NotifyButton", CalendarGlyph::Notify, "Notification", C::Notify);
    else
        commands.leaveOut(command(C::Notify));
    button("MoveButton", CalendarGlyph::Move, "Move", C::Move);
    layout->addWidget(tools);

    m_grid = new DBGrid(this);
    m_grid->setObjectName(name("DBGrid"));
    m_grid->setDataSource(m_source);
    m_grid->setColumns(description.columns);
    // Row and multi-selection until the grid is first entered.
    m_grid->setOptions(BrowseSet | DBGrid::RowSelect | DBGrid::MultiSelect);
    // Each row is at least 19 pixels high, the height of the mark pixmaps, or the font's height
    // plus 4 when that is taller.
    m_grid->verticalHeader()->setDefaultSectionSize(qMax(19, m_grid->fontMetrics().height() + 4));
    m_grid->setCellPaintHook([this](QPainter *painter, const DBGridCell &cell) { return paintMark(painter, cell); });
    auto *gridMenu = new QMenu(m_grid);
    gridMenu->setObjectName(name("GridPopupMenu"));
    commands.bind(command(C::New), parts::addMenuItem(gridMenu, name("GridNewItem"), "&New", QStringLiteral("Create new event")));
    commands.bind(command(C::Delete),
                  parts::addMenuItem(gridMenu, name("GridDeleteItem"), "&Delete", QStringLiteral("Delete selected event")));
    m_grid->setPopupMenu(gridMenu);
    // The filter catches the grid's resizes, so SUBJECT is refitted whenever the grid's width
    // changes.
    m_grid->installEventFilter(this);
    // A new filter or index gives the columns their designed widths again.
    connect(m_grid->model(), &QAbstractItemModel::modelReset, this, &CalendarListPanel::fitSubjectColumn);
    layout->addWidget(m_grid, 1);
}

bool CalendarListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::Resize)
        fitSubjectColumn();
    return QWidget::eventFilter(watched, event);
}

void CalendarListPanel::setHighlighted(bool on)
{
    QPalette p = m_caption->palette();
    // When highlighted, the caption takes the palette's highlight colours; otherwise it takes the
    // button colour with black text.
    p.setColor(QPalette::Window, on ? palette().color(QPalette::Highlight) : palette().color(QPalette::Button));
    p.setColor(QPalette::WindowText, on ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
    m_caption->setPalette(p);
    // The bar behind the caption and the navigator shows the same.
    QWidget *bar = m_caption->parentWidget();
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, p.color(QPalette::Window));
    bar->setPalette(barPalette);
}

void CalendarListPanel::useBrowseOptions()
{
    // Kept usable: several rows can be selected in the mark columns, and the commands act on
    // all of them.
    const DBGrid::Options wanted = BrowseSet | DBGrid::RowSelect | DBGrid::MultiSelect;
    // The options are compared first, so asking for the set already in use does not call
    // setOptions again.
    if (m_grid->options() != wanted)
        m_grid->setOptions(wanted);
}

void CalendarListPanel::useEditOptions()
{
    const DBGrid::Options wanted = BrowseSet | DBGrid::Editing;
    if (m_grid->options() != wanted)
        m_grid->setOptions(wanted);
}

// SUBJECT and TIME get in-place editing. Any other column, including the mark columns, gets row
// selection and multi-selection.
void CalendarListPanel::applyColumnOptions()
{
    const QString field = m_grid->columnField(m_grid->currentColumn());
    if (field == QLatin1String("SUBJECT") || field == QLatin1String("TIME"))
        useEditOptions();
    else
        useBrowseOptions();
}

void CalendarListPanel::fitSubjectColumn()
{
    // Example for the to-do list, with the mark columns at 18, 9 and 18 pixels: others is 45. With
    // a 400-pixel grid, a 16-pixel scroll bar and slack 7, SUBJECT gets 400 - 45 - 16 - 7 = 332. A
    // grid too narrow for the other columns gives SUBJECT a width of 0, never a negative one.
    const int columns = int(m_description.columns.size());
    int others = 0;
    for (int c = 0; c < columns - 1; ++c)
        others += m_grid->columnWidth(c);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_grid->setColumnWidth(columns - 1, qMax(0, m_grid->width() - others - scrollBar - m_description.subjectSlack));
}

QList<Bookmark> CalendarListPanel::targets() const
{
    // A selection of two or more rows takes precedence over the current record. A single selected
    // row counts as no selection, so the current record is used.
    if (m_grid->selectedCount() >= 2)
        return m_grid->selectedBookmarks();
    // An empty table gives an empty list, so the commands have nothing to act on.
    if (m_table.isEmpty())
        return {};
    return {m_table.bookmark()};
}

bool CalendarListPanel::paintMark(QPainter *painter, const DBGridCell &cell) const
{
    // The normal cell is painted first and any mark is drawn over it; the hook returns true in
    // every case.
    cell.paintDefault();
    std::optional<CalendarMark> mark;
    const QString &field = cell.fieldName;
    if (field == QLatin1String("DONE") && cell.value.toBool())
        mark = CalendarMark::Done;
    else if (field == QLatin1String("REP") && cell.value.toBool())
        mark = CalendarMark::Recurring;
    else if (field == QLatin1String("NOTIFY") && cell.value.toBool())
        mark = CalendarMark::Notify;
    else if (field == QLatin1String("PRIORITY") && !cell.value.isNull() && cell.value.toInt() == 3)
        mark = CalendarMark::HighPriority;
    else if (field == QLatin1String("PRIORITY") && !cell.value.isNull() && cell.value.toInt() == 1)
        mark = CalendarMark::LowPriority;
    // PRIORITY values 3 and 1 get the high and low marks. Any other priority, a null value, and
    // flags that are false get no picture.
    if (!mark)
        return true;
    // Only the done mark is dropped, by the description's doneMarkDrop: 0 pixels in the schedule
    // and 1 in the to-do list. Each mark sits 1 pixel in from the cell's left edge.
    const int drop = *mark == CalendarMark::Done ? m_description.doneMarkDrop : 0;
    painter->drawPixmap(cell.rect.left() + 1, cell.rect.top() + drop, calendarMark(*mark));
    return true;
}

} // namespace qb
