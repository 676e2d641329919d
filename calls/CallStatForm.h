#pragma once

#include <QDialog>

class QPushButton;

namespace qb {

class DBGrid;
class DataSource;
class Table;

// The statistics dialog: every call the log's filter passes, in the table's order, and nothing
// else (no totals). The caller sets the filter and puts the day's back afterwards.
class TCallStatForm : public QDialog {
    Q_OBJECT

public:
    explicit TCallStatForm(Table &calls, QWidget *parent = nullptr);

    DBGrid *grid() const { return m_grid; }

private:
    // Abonent takes what the other columns and a scroll bar leave.
    void fitAbonentColumn();

    DataSource *m_source = nullptr;
    DBGrid *m_grid = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_help = nullptr;
};

} // namespace qb
