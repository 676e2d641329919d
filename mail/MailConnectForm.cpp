/*
 * Builds a fixed-size identification dialog: a group box with a user field and a masked password
 * field, prefilled from the given values, beside a column with OK and Cancel. OK accepts and
 * Cancel rejects. The typed values are read through user() and password() after the dialog has
 * been run.
 */
#include "mail/MailConnectForm.h"

#include "shell/DialogPlacement.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

constexpr int MaxPasswordLength = 50;
constexpr int EditWidth = 200;

// Makes a caption whose ampersand mnemonic moves focus to `buddy`; for example, "&User" makes
// Alt+U jump to the user field.
QLabel *label(const QString &name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setBuddy(buddy);
    return l;
}

} // namespace

TMailConnectForm::TMailConnectForm(const QString &user, const QString &password, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"MailConnectForm"_s);
    setWindowTitle(u"Identification"_s);
    // CustomizeWindowHint drops the default buttons, so only the title and the close button
    // remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_group = new QGroupBox(this);
    m_group->setObjectName(u"CMGroupBox"_s);
    m_user = new QLineEdit(user, m_group);
    m_user->setObjectName(u"CMUserEdit"_s);
    m_user->setMinimumWidth(EditWidth);
    m_password = new QLineEdit(m_group);
    m_password->setObjectName(u"CMPasswordEdit"_s);
    m_password->setEchoMode(QLineEdit::Password);
    // A longer password already stored is kept whole rather than cut; typing stops at 50.
    m_password->setMaxLength(qMax(MaxPasswordLength, int(password.size())));
    m_password->setMinimumWidth(EditWidth);
    // Shown as asterisks, whatever the style would use.
    m_password->setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s);
    // The text is set after setMaxLength so that a stored password longer than 50 is not cut.
    m_password->setText(password);

    auto *fields = new QFormLayout(m_group);
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fields->addRow(label(u"CMUserLabel"_s, u"&User"_s, m_user, m_group), m_user);
    fields->addRow(label(u"CMPasswordLabel"_s, u"&Password"_s, m_password, m_group), m_password);

    m_ok = new QPushButton(u"OK"_s, this);
    m_ok->setObjectName(u"CMOKButton"_s);
    // As the default button, OK is pressed by Enter in either field.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(u"Cancel"_s, this);
    m_cancel->setObjectName(u"CMCancelButton"_s);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *column = new QVBoxLayout;
    column->addWidget(m_ok);
    column->addWidget(m_cancel);
    column->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_group, 1);
    layout->addSpacing(8);
    layout->addLayout(column);

    // Fixed at the laid-out size hint once every widget is in place, so the dialog cannot be
    // resized. For example, a stored user with no password puts focus on the password field; both
    // empty or both filled put it on the user field.
    setFixedSize(sizeHint());
    // Start in the field still to be filled in.
    if (!user.isEmpty() && password.isEmpty())
        m_password->setFocus();
    else
        m_user->setFocus();
    // Placed last, after the size is fixed.
    centreOnScreen(*this);
}

QString TMailConnectForm::user() const
{
    // Read from the field when called; the caller reads it after the dialog was accepted.
    return m_user->text();
}

QString TMailConnectForm::password() const
{
    return m_password->text();
}

} // namespace qb
