#include "calendar/CalendarMoveForm.h"

#include "platform/dbui/DBDateEdit.h"
#include "platform/system/HelpViewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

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
    m_date->setDate(day);
    m_date->setNavigationHints(QStringLiteral("Предыдущий год"), QStringLiteral("Предыдущий месяц"),
                               QStringLiteral("Следующий месяц"), QStringLiteral("Следующий год"));
    label->setBuddy(m_date);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmoveOKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmoveCancelButton"));
    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_help->setObjectName(QStringLiteral("cmoveHelpButton"));

    auto *field = new QVBoxLayout;
    field->addWidget(label);
    field->addWidget(m_date);
    field->addStretch(1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(field, 1);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { showHelp(HelpContext, this); });
}

QDate TCalendarMoveForm::date() const
{
    return m_date->date();
}

std::optional<QDate> askMoveDate(const QDate &day, QWidget *parent, const MoveDialogRunner &runner)
{
    TCalendarMoveForm dialog(day, parent);
    const int result = runner ? runner(dialog) : dialog.exec();
    // A field emptied or left half-typed moves nothing.
    if (result != QDialog::Accepted || !dialog.date().isValid())
        return std::nullopt;
    return dialog.date();
}

} // namespace qb
