/*
 * Builds the Recurring dialog that asks every how many days an event repeats and the last day of
 * its series, returned as a SeriesRequest. The interval starts at MinSeriesInterval within
 * MinSeriesInterval..MaxSeriesInterval, and the last day starts one day after the selected day.
 * acceptsLastDay guards both the date field's accept hook and OK, so a day not later than the
 * selected one is refused with a message. askSeries reads request() only after an accepted close.
 */
#include "calendar/CalendarRepForm.h"

#include "calendar/IntervalSpinBox.h"
#include "platform/dbui/DBDateEdit.h"
#include "platform/system/MessageBox.h"
#include "shell/DialogPlacement.h"
#include "shell/WindowParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

// Creates a label owned by `parent` and gives it an object name.
QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TCalendarRepForm::TCalendarRepForm(QDate selectedDay, QWidget *parent)
    : QDialog(parent), m_selectedDay(selectedDay)
{
    setObjectName(u"CalendarRepForm"_s);
    setWindowTitle(u"Recurring event"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QLabel *every = label(u"RepEveryLabel"_s, u"&Recur every"_s, this);
    m_interval = new IntervalSpinBox(this);
    m_interval->setObjectName(u"RepIntervalEdit"_s);
    m_interval->setRange(MinSeriesInterval, MaxSeriesInterval);
    m_interval->setValue(MinSeriesInterval);
    every->setBuddy(m_interval);
    QLabel *days = label(u"RepDaysLabel"_s, u"day(s)"_s, this);

    QLabel *to = label(u"RepToLabel"_s, u"Recur &until"_s, this);
    m_toDate = new DBDateEdit(this);
    m_toDate->setObjectName(u"RepToDateEdit"_s);
    m_toDate->setNavigationHints(u"Previous year"_s, u"Previous month"_s, u"Next month"_s, u"Next year"_s);
    m_toDate->setCalendarTitle(u"Select date"_s);
    // Starts at the first day the check accepts: a selected day D starts the field at D plus one.
    m_toDate->setDate(selectedDay.addDays(1));
    // Lets the date field refuse a day as it is entered, with the same check and message box as
    // OK.
    m_toDate->setAcceptDateHook([this](const QDate &day) { return acceptsLastDay(day); });
    to->setBuddy(m_toDate);

    const parts::DialogButtons buttons =
        parts::addDialogButtons(this, "RepFormOkButton", "RepFormCancelButton", "RepFormHelpButton", HelpContext);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;

    auto *fields = new QGridLayout;
    fields->addWidget(every, 0, 0);
    fields->addWidget(m_interval, 0, 1);
    fields->addWidget(days, 0, 2);
    fields->addWidget(to, 1, 0);
    fields->addWidget(m_toDate, 1, 1, 1, 2);
    fields->setColumnStretch(2, 1);
    fields->setRowStretch(2, 1);

    parts::layOutDialog(this, fields, buttons);

    // OK goes through the check instead of straight to accept(), so an unacceptable last day keeps
    // the dialog open.
    connect(m_ok, &QPushButton::clicked, this, &TCalendarRepForm::RepFormOkButtonClick);

    m_interval->setFocus();
    centreOnScreen(*this);
}

SeriesRequest TCalendarRepForm::request() const
{
    // Commits text still being typed, brought into the spin box range, so value() matches what is
    // shown.
    m_interval->interpretText();
    return {m_interval->value(), m_toDate->date()};
}

bool TCalendarRepForm::acceptsLastDay(const QDate &day)
{
    // Strictly later: the selected day itself, an earlier day or an invalid field value are all
    // refused.
    if (day.isValid() && day > m_selectedDay)
        return true;
    messageBox(u"Quillbook"_s, u"Invalid date"_s, QMessageBox::Information, QMessageBox::Ok, this);
    return false;
}

void TCalendarRepForm::RepFormOkButtonClick()
{
    if (!acceptsLastDay(m_toDate->date())) {
        m_toDate->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

std::optional<SeriesRequest> askSeries(QDate selectedDay, QWidget *parent, DialogRunner<TCalendarRepForm> runner)
{
    TCalendarRepForm dialog(selectedDay, parent);
    if (runDialog(dialog, runner) != QDialog::Accepted)
        return std::nullopt;
    // The widgets still exist here because the dialog lives in this function until it returns.
    return dialog.request();
}

} // namespace qb
