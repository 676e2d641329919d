/*
 * Builds the dialog that picks a new day for calendar events and reads that day back. The
 * constructor seeds the date field with the given day and lays it out above the shared OK, Cancel
 * and Help buttons. askMoveDate runs the dialog through the supplied runner. It turns the result
 * into an optional day, which is empty when the dialog is not accepted or the field holds no valid
 * date.
 */
#include "calendar/CalendarMoveForm.h"

#include "platform/dbui/DBDateEdit.h"
#include "shell/WindowParts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

// Help topic passed to the shared Help button.
constexpr int HelpContext = 34;

} // namespace

TCalendarMoveForm::TCalendarMoveForm(const QDate &day, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalendarMoveForm"));
    setWindowTitle(QStringLiteral("Move event"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *label = new QLabel(QStringLiteral("New &date"), this);
    m_date = new DBDateEdit(this);
    m_date->setObjectName(QStringLiteral("cmoveDateEdit"));
    // The field starts at the caller's day, so OK with no edit returns that same day.
    m_date->setDate(day);
    m_date->setNavigationHints(QStringLiteral("Предыдущий год"), QStringLiteral("Предыдущий месяц"),
                               QStringLiteral("Следующий месяц"), QStringLiteral("Следующий год"));
    label->setBuddy(m_date);

    const parts::DialogButtons buttons =
        parts::addDialogButtons(this, "cmoveOKButton", "cmoveCancelButton", "cmoveHelpButton", HelpContext);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    auto *field = new QVBoxLayout;
    field->addWidget(label);
    field->addWidget(m_date);
    field->addStretch(1);
    parts::layOutDialog(this, field, buttons);

    // OK closes with Accepted, the only result askMoveDate turns into a day.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

QDate TCalendarMoveForm::date() const
{
    return m_date->date();
}

std::optional<QDate> askMoveDate(const QDate &day, QWidget *parent, const DialogRunner<TCalendarMoveForm> &runner)
{
    TCalendarMoveForm dialog(day, parent);
    const int result = runDialog(dialog, runner);
    // A field emptied or left half-typed moves nothing.
    if (result != QDialog::Accepted || !dialog.date().isValid())
        return std::nullopt;
    // Read after the dialog has closed; the dialog still lives in this function, so its field is
    // still there.
    return dialog.date();
}

} // namespace qb
