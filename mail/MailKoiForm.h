#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace qb {

// A message body read as KOI8-R text (see Koi8View.h), to read and copy from. The body itself
// is not changed.
class TmKOIForm : public QDialog {
    Q_OBJECT

public:
    explicit TmKOIForm(const QString &body, QWidget *parent = nullptr);

    QPlainTextEdit *memo() const { return m_memo; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *helpButton() const { return m_help; }

private:
    QPlainTextEdit *m_memo;
    QPushButton *m_close;
    QPushButton *m_help;
};

} // namespace qb
