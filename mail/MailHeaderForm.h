#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace qb {

// The header lines of a received message, to read and copy from.
class TmheaderForm : public QDialog {
    Q_OBJECT

public:
    explicit TmheaderForm(const QString &head, QWidget *parent = nullptr);

    QPlainTextEdit *memo() const { return m_memo; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *helpButton() const { return m_help; }

private:
    QPlainTextEdit *m_memo;
    QPushButton *m_close;
    QPushButton *m_help;
};

} // namespace qb
