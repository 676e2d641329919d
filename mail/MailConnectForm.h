#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qb {

// Asks for the mail account's user name and password before connecting, starting from what the
// settings hold. It only asks: the caller reads user() and password() after OK and stores
// nothing.
class TMailConnectForm : public QDialog {
    Q_OBJECT

public:
    TMailConnectForm(const QString &user, const QString &password, QWidget *parent = nullptr);

    QString user() const;
    QString password() const;

    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QGroupBox *m_group;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace qb
