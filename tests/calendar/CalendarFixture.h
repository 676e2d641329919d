#pragma once

#include "programs/qbook/fixture/QbookFixture.h"

#include "calendar/CalendarForm.h"
#include "calendar/CalendarListPanel.h"
#include "calendar/CalendarRules.h"
#include "platform/dbui/DBGrid.h"
#include "platform/system/Now.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <QTest>

// The whole program started in-process on a fixed "today", with the calendar window in front
// and helpers to seed events on chosen days.
class CalendarFixture : public QbookFixture {
protected:
    struct Event {
        const char *subject;
        QDate day;
        bool done = false;
        int priority = 2;
        bool rep = false;
    };

    inline static const QDate Today{2021, 3, 25};

    qb::TCalendarForm &startCalendar()
    {
        start();
        qb::TCalendarForm &f = form();
        f.bringForward();
        return f;
    }

    qb::TCalendarForm &form() const { return moduleWindow<qb::TCalendarForm>(); }
    qb::Table &schedule() { return data->scheduleTable(); }
    qb::Table &toDo() { return data->toDoTable(); }
    qb::CalendarListPanel &list(qb::CalendarList which) const { return form().list(which); }

    // Stored on their own days, whatever day is shown.
    void addEvents(qb::Table &t, std::initializer_list<Event> events)
    {
        qb::CalendarRules &rules = *qb::CalendarRules::of(*data);
        const qb::CalendarRules::DateGuard guard(rules);
        for (const Event &e : events) {
            t.append();
            t.setValue(u"SUBJECT", QString::fromUtf8(e.subject));
            t.setValue(u"DATE", e.day);
            t.setValue(u"DONE", e.done);
            t.setValue(u"PRIORITY", e.priority);
            t.setValue(u"REP", e.rep);
            if (e.rep)
                t.setValue(u"REPID", 1);
            t.post();
        }
        t.first();
    }

    QStringList subjectsShown(qb::Table &t)
    {
        QStringList result;
        for (int pos = 0; pos < t.recordCount(); ++pos)
            result << t.textAt(pos, t.fieldIndex(u"SUBJECT"));
        return result;
    }

    // Clicks the cell of `field` in the current row of a list's grid, as the mouse would.
    void clickCell(qb::CalendarList which, const char *field)
    {
        qb::DBGrid *grid = list(which).grid();
        int column = -1;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->columnField(c) == QLatin1String(field))
                column = c;
        ASSERT_GE(column, 0) << field;
        const int row = qMax(0, grid->currentIndex().row());
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Answers the window's next modal dialog with `answer` after `fill` has filled it in.
    void answerDialogs(std::function<int(QDialog &)> answer) { form().setDialogRunner(std::move(answer)); }

    qb::ScopedClockOverride clock{QDateTime(Today, QTime(10, 0))};
};
