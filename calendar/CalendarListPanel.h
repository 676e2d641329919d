#pragma once

#include "calendar/CalendarCommands.h"
#include "data/DataStore.h"
#include "platform/dbui/DBGrid.h"
#include "shell/CommandSet.h"

#include <QWidget>

class QLabel;

namespace qb {

class DataSource;
class DBNavigator;

// What differs between the calendar's two lists.
struct CalendarListDescription {
    CalendarList list;
    DataStore::TableId table;
    const char *prefix;              // "CalendarSchedule": its buttons, navigator, grid and pop-up
    const char *captionName;         // "CapSchedulePanel"
    const char *captionText;         // "Schedule"
    const char *priorityMenuPrefix;  // "CSchedulePrior": the Priority button's drop-down
    bool priorityHints;              // the drop-down's items have hints
    bool hasNotify;                  // a NOTIFY column and the Notification command
    QList<DBGridColumn> columns;
    int doneMarkDrop;                // the done mark sits this many pixels lower
    int subjectSlack;                // what the SUBJECT column leaves besides the scroll bar
};

const CalendarListDescription &scheduleList();
const CalendarListDescription &toDoList();

// One list of the calendar window: its caption bar, tool bar, navigator and grid over its table,
// with the marks painted in their cells and the grid's two sets of options.
class CalendarListPanel : public QWidget {
    Q_OBJECT

public:
    CalendarListPanel(const CalendarListDescription &description, Table &table, Commands<CalendarCommand> &commands,
                      QWidget *parent = nullptr);

    const CalendarListDescription &description() const { return m_description; }
    CalendarList list() const { return m_description.list; }
    Table &table() const { return m_table; }
    DataSource *source() const { return m_source; }
    DBGrid *grid() const { return m_grid; }
    QLabel *caption() const { return m_caption; }

    // The grid's options for its current column: in-place editing in SUBJECT (and TIME), row and
    // multi-selection in the mark columns.
    void applyColumnOptions();
    void useBrowseOptions();
    void useEditOptions();
    // The caption bar shows whether this list has the focus.
    void setHighlighted(bool on);
    // SUBJECT takes the width the other columns and a scroll bar leave; kept so whenever the
    // grid's width changes (the window's first layout, the splitter, resizing).
    void fitSubjectColumn();
    // The records the list's commands act on: the selected rows when two or more are selected,
    // otherwise the current record.
    QList<Bookmark> targets() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool paintMark(QPainter *painter, const DBGridCell &cell) const;

    const CalendarListDescription &m_description;
    Table &m_table;
    DataSource *m_source = nullptr;
    QLabel *m_caption = nullptr;
    DBNavigator *m_navigator = nullptr;
    DBGrid *m_grid = nullptr;
};

} // namespace qb
