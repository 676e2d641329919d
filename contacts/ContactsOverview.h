#pragma once

#include "contacts/ContactsFields.h"

#include <QSplitter>

namespace qb {

class DataSource;

// The overview page: a column of pictures and bold labels (COverviewLPanel) beside a column of
// the current contact's values, row by row. A click on a row's picture asks for its editor.
class ContactsOverview : public QSplitter {
    Q_OBJECT

public:
    ContactsOverview(DataSource *source, QWidget *parent = nullptr);

    QWidget *labelPanel() const { return m_labels; }
    // The width of the label column; the value column takes the rest.
    void setLabelWidth(int width);
    int labelWidth() const { return m_labelWidth; }

signals:
    void editRequested(const qb::OverviewRow &row);

private:
    void addRow(const OverviewRow &row, DataSource *source);
    void addRule();

    QWidget *m_labels;
    QWidget *m_values;
    int m_labelWidth = 170;
};

} // namespace qb
