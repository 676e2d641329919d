/*
 * Builds the dialog that enters a meeting into the calendar and returns its fields as a Meeting.
 * The subject starts with the given name and is capped at SubjectLength characters. The date
 * starts at the given day and the time at midnight. Two radio buttons choose the schedule or the
 * to-do list, and the time field is enabled only while the schedule is chosen. OK passes only with
 * a valid date, and askMeeting reads meeting() only after an accepted close.
 */
#include "calendar/CreateMeetForm.h"

#include "platform/dbui/DBDateEdit.h"
#include "platform/system/MessageBox.h"
#include "shell/WindowParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

// The most characters SUBJECT keeps.
constexpr int SubjectLength = 255;

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression.
template <class Widget>
Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

TCreateMeetForm::TCreateMeetForm(const QString &name, QDate day, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"CreateMeetForm"_s);
    setWindowTitle(u"New calendar event"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *meetLabel = named(new QLabel(u"&Event"_s, this), u"cmMeetLabel"_s);
    m_meet = named(new QLineEdit(name, this), u"cmMeetEdit"_s);
    // Capped at the length SUBJECT keeps.
    m_meet->setMaxLength(SubjectLength);
    m_meet->setMinimumWidth(260);
    meetLabel->setBuddy(m_meet);

    auto *dateLabel = named(new QLabel(u"&Date"_s, this), u"cmDateLabel"_s);
    m_date = named(new DBDateEdit(this), u"cmDateDateEdit"_s);
    m_date->setNavigationHints(u"Previous year"_s, u"Previous month"_s, u"Next month"_s, u"Next year"_s);
    m_date->setCalendarTitle(u"Select date"_s);
    m_date->setDate(day);
    dateLabel->setBuddy(m_date);

    auto *timeLabel = named(new QLabel(u"&Time"_s, this), u"cmTimeLabel"_s);
    // Starts at midnight; the display format includes seconds.
    m_time = named(new QTimeEdit(QTime(0, 0), this), u"cmTimeTimePicker"_s);
    m_time->setDisplayFormat(u"HH:mm:ss"_s);
    timeLabel->setBuddy(m_time);

    m_schedule = named(new QRadioButton(u"Create in &schedule"_s, this), u"cmUseTimeCheckBox"_s);
    // The schedule is preselected, so a time is returned unless the to-do list is picked.
    m_schedule->setChecked(true);
    // The two radio buttons are the dialog's only radio children, so Qt keeps them mutually
    // exclusive.
    m_toDo = named(new QRadioButton(u"Create in To Do &list"_s, this), u"cmNotUseTimeCheckBox"_s);

    const parts::DialogButtons buttons =
        parts::addDialogButtons(this, "cmOKButton", "cmCancelButton", "cmHelpButton", HelpContext);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;

    auto *fields = new QGridLayout;
    fields->addWidget(meetLabel, 0, 0);
    fields->addWidget(m_meet, 0, 1, 1, 3);
    fields->addWidget(dateLabel, 1, 0);
    fields->addWidget(m_date, 1, 1);
    fields->addWidget(timeLabel, 1, 2, Qt::AlignRight);
    fields->addWidget(m_time, 1, 3);
    fields->addWidget(m_schedule, 2, 1, 1, 3);
    fields->addWidget(m_toDo, 3, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setRowStretch(4, 1);

    parts::layOutDialog(this, fields, buttons);

    // toggled carries the new checked state, so choosing the to-do list disables the time field
    // and choosing the schedule enables it again.
    connect(m_schedule, &QRadioButton::toggled, m_time, &QWidget::setEnabled);
    connect(m_ok, &QPushButton::clicked, this, &TCreateMeetForm::cmOKButtonClick);

    m_meet->setFocus();
    adjustSize();
}

Meeting TCreateMeetForm::meeting() const
{
    // The time stays empty unless the schedule button is checked; otherwise the time field's value
    // is ignored.
    Meeting m{m_meet->text(), m_date->date(), std::nullopt};
    if (m_schedule->isChecked())
        m.time = m_time->time();
    return m;
}

void TCreateMeetForm::cmOKButtonClick()
{
    // An event without a day would show on no day at all.
    if (!m_date->date().isValid()) {
        messageBox(u"Quillbook"_s, u"Invalid date"_s, QMessageBox::Information, QMessageBox::Ok, this);
        // The focus goes back to the date field so it can be corrected while the dialog stays
        // open.
        m_date->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

std::optional<Meeting> askMeeting(const QString &name, QDate day, QWidget *parent, DialogRunner<TCreateMeetForm> runner)
{
    TCreateMeetForm dialog(name, day, parent);
    if (runDialog(dialog, runner) != QDialog::Accepted)
        return std::nullopt;
    return dialog.meeting();
}

} // namespace qb
