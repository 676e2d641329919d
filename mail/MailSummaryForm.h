#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTableWidget;

namespace qb {

// One message waiting on the POP3 server: its "From:" and "Subject:" texts and its size in bytes.
struct MailboxRow {
    QString from, subject;
    qint64 size;
};

// What waits on the server, one row per message in the server's order; an empty mailbox shows
// one empty row under the titles.
class TmSummaryForm : public QDialog {
    Q_OBJECT

public:
    explicit TmSummaryForm(const QList<MailboxRow> &rows, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *helpButton() const { return m_help; }

private:
    void fill(const QList<MailboxRow> &rows);

    QTableWidget *m_grid;
    QPushButton *m_close;
    QPushButton *m_help;
};

} // namespace qb
