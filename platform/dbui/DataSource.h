#pragma once

#include "platform/db/Table.h"

#include <QObject>
#include <QPointer>

namespace qb {

// Connects one table to the controls bound to it. The controls listen to the source rather than
// to the table, so a window can point all of them at another table, or blank them, in one call.
class DataSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY activeChanged)

public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(Table *table, QObject *parent = nullptr);

    Table *table() const { return m_table; }
    void setTable(Table *table);

    // A disabled source shows nothing: bound controls are blank and read-only, grids are empty.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);

    // A table is set and the source is enabled.
    bool isActive() const { return m_table && m_enabled; }

signals:
    void activeChanged();                 // table replaced or source switched: re-read everything
    void stateChanged(qb::TableState state);
    void posting();                       // before a post: controls hand over text still being typed
    void scrolled();                      // the current record changed
    void recordRefreshed();               // the current record may show other values (post, cancel, ...)
    void rowsChanged();                   // records came, went or moved (insert, delete, post, view reset)
    void fieldChanged(int field);         // a value of the edited record was set
    void recordChanged(int position);     // a record of the view changed in place

private:
    void connectTable();

    QPointer<Table> m_table;
    bool m_enabled = true;
    QList<QMetaObject::Connection> m_connections;
};

// Switches a source off for its lifetime and back as it was: its controls sleep through a long
// run of changes (thousands of posts) and read the table once afterwards.
class DataSourcePause {
public:
    explicit DataSourcePause(DataSource &source) : m_source(source), m_wasEnabled(source.isEnabled())
    {
        m_source.setEnabled(false);
    }
    ~DataSourcePause() { m_source.setEnabled(m_wasEnabled); }
    DataSourcePause(const DataSourcePause &) = delete;
    DataSourcePause &operator=(const DataSourcePause &) = delete;

private:
    DataSource &m_source;
    bool m_wasEnabled;
};

} // namespace qb
