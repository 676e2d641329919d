#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace qb {

// The Close and Help buttons of a view dialog, at the bottom right under its content.
struct ViewButtons {
    QPushButton *close;
    QPushButton *help;
};
ViewButtons layOutViewDialog(QDialog &dialog, QWidget *content, const QString &closeName, const QString &helpName,
                             int helpContext);

// A dialog that shows a text to read and copy from, with Close and Help: the header and the
// KOI8-R view of a message.
class MailTextViewForm : public QDialog {
    Q_OBJECT

public:
    QPlainTextEdit *memo() const { return m_memo; }
    QPushButton *closeButton() const { return m_buttons.close; }
    QPushButton *helpButton() const { return m_buttons.help; }

protected:
    // Object names of the dialog and its controls.
    struct Names {
        const char *form;
        const char *memo;
        const char *close;
        const char *help;
    };
    MailTextViewForm(const Names &names, const QString &caption, const QString &text, int helpContext,
                     QSize memoSize, QWidget *parent);

private:
    QPlainTextEdit *m_memo;
    ViewButtons m_buttons;
};

} // namespace qb
