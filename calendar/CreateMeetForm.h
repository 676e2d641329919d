#pragma once

#include "calendar/Meeting.h"
#include "shell/DialogRunner.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace qb {

class DBDateEdit;

// The dialog that puts a meeting with a contact into the calendar: the event's text (the
// contact's name at first), its day (the calendar's selected day at first) and either a time in
// the schedule or a place in the to-do list.
class TCreateMeetForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 26;

    TCreateMeetForm(const QString &name, QDate day, QWidget *parent = nullptr);

    QLineEdit *meetEdit() const { return m_meet; }
    DBDateEdit *dateEdit() const { return m_date; }
    QTimeEdit *timePicker() const { return m_time; }
    QRadioButton *scheduleRadio() const { return m_schedule; }
    QRadioButton *toDoRadio() const { return m_toDo; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *helpButton() const { return m_help; }

    // What the fields hold: the time only while "Create in schedule" is chosen.
    Meeting meeting() const;

    // OK: closes unless the date field holds no whole date, which is refused with "Invalid date".
    void cmOKButtonClick();

private:
    QLineEdit *m_meet;
    DBDateEdit *m_date;
    QTimeEdit *m_time;
    QRadioButton *m_schedule;
    QRadioButton *m_toDo;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
};

// Shows the meeting dialog for a contact called `name` on `day`; the meeting when it closed with
// OK.
std::optional<Meeting> askMeeting(const QString &name, QDate day, QWidget *parent,
                                  DialogRunner<TCreateMeetForm> runner = {});

} // namespace qb
