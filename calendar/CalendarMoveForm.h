#pragma once

#include "shell/DialogRunner.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QPushButton;

namespace qb {

class DBDateEdit;

// The Move dialog of the calendar's events: the new day, in a date field with a drop-down
// calendar, starting at the selected day. Any day is accepted.
class TCalendarMoveForm : public QDialog {
    Q_OBJECT

public:
    TCalendarMoveForm(const QDate &day, QWidget *parent = nullptr);

    DBDateEdit *dateEdit() const { return m_date; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *helpButton() const { return m_help; }
    QDate date() const;

private:
    DBDateEdit *m_date;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
};

// Shows the dialog; the day chosen with OK. `runner` runs the dialog (tests answer it); by
// default it runs modally.
std::optional<QDate> askMoveDate(const QDate &day, QWidget *parent, const DialogRunner<TCalendarMoveForm> &runner = {});

} // namespace qb
