#pragma once

#include "calendar/Recurrence.h"
#include "shell/DialogRunner.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace qb {

class DBDateEdit;

// The Recurring dialog: every how many days (1 to 60) an event recurs and the last day of its
// series, which must be later than the day the calendar shows.
class TCalendarRepForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 35;

    explicit TCalendarRepForm(QDate selectedDay, QWidget *parent = nullptr);

    QDate selectedDay() const { return m_selectedDay; }
    QSpinBox *intervalEdit() const { return m_interval; }
    DBDateEdit *toDateEdit() const { return m_toDate; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *helpButton() const { return m_help; }

    // The interval as shown (a value being typed is taken, brought into 1..60) and the last day.
    SeriesRequest request() const;

    // OK: closes only with a last day later than the selected day, else says "Invalid date" and
    // puts the focus back into the date field.
    void RepFormOkButtonClick();

private:
    bool acceptsLastDay(const QDate &day);

    QDate m_selectedDay;
    QSpinBox *m_interval;
    DBDateEdit *m_toDate;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
};

// Shows the Recurring dialog for an event on `selectedDay`; the request when it closed with OK.
std::optional<SeriesRequest> askSeries(QDate selectedDay, QWidget *parent,
                                       DialogRunner<TCalendarRepForm> runner = {});

} // namespace qb
