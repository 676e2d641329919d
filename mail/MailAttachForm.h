#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace qb {

// The attachment list of a message, one file per line. For a message being written
// (`outgoing`) the list can be edited and "Attach..." adds the files `chooseFiles` returns
// (full paths; none when the user cancels); otherwise it is only shown. What OK keeps is the
// caller's business: text() is the list as it stands.
class TmattachForm : public QDialog {
    Q_OBJECT

public:
    TmattachForm(const QString &attachments, bool outgoing, std::function<QStringList()> chooseFiles,
                 QWidget *parent = nullptr);

    QString text() const;

    QPlainTextEdit *memo() const { return m_memo; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *helpButton() const { return m_help; }
    QPushButton *fileButton() const { return m_file; }

private:
    void maFileButtonClick();

    std::function<QStringList()> m_chooseFiles;
    QPlainTextEdit *m_memo;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
    QPushButton *m_file;
};

} // namespace qb
