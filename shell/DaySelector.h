#pragma once

#include <QDate>
#include <QObject>

#include <array>

class QLabel;
class QToolBar;
class QToolButton;
class QWidget;

namespace qb {

class MonthCalendar;

// How a window names the controls of its day selector.
struct DaySelectorNames {
    const char *bar;             // the step bar
    const char *previousYear;
    const char *previousMonth;
    const char *datePanel;
    const char *nextMonth;
    const char *nextYear;
    const char *today;
    const char *calendar;        // the month calendar
};

// What the step bar's buttons do.
enum class DayStep { PreviousYear, PreviousMonth, NextMonth, NextYear, Today };

// The day selector of the windows that show one day's records: a month calendar, and a step bar
// with the four arrows (they repeat while held down), the date panel and Today. The window lays
// out bar() and calendar() where it wants them, binds the step buttons to its own commands and
// decides which day is shown; the selector tells only when the user picked a day in the month
// calendar.
class DaySelector : public QObject {
    Q_OBJECT

public:
    // The controls are children of `owner` until the window lays them out.
    DaySelector(const DaySelectorNames &names, QWidget *owner);

    QToolBar *bar() const { return m_bar; }
    MonthCalendar *calendar() const { return m_calendar; }
    QLabel *datePanel() const { return m_datePanel; }
    QToolButton *button(DayStep step) const { return m_buttons[size_t(step)]; }

    // Shows `day` in the month calendar and the date panel; dayPicked() is not emitted.
    void showDay(const QDate &day);

signals:
    void dayPicked(const QDate &day);

private:
    QToolBar *m_bar = nullptr;
    MonthCalendar *m_calendar = nullptr;
    QLabel *m_datePanel = nullptr;
    std::array<QToolButton *, 5> m_buttons{};
    bool m_showing = false;
};

} // namespace qb
