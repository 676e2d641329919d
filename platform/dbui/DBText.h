#pragma once

#include <QLabel>

namespace qb {

class DataSource;
class FieldLink;

// A label showing the text form of one field of the current record; blank without a record.
class DBText : public QLabel {
    Q_OBJECT

public:
    explicit DBText(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const;
    QString dataField() const;

private:
    void refresh();

    FieldLink *m_link;
};

} // namespace qb
