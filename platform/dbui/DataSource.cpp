/*
 * Forwards a table's signals to bound controls under the source's own names, silencing them while
 * the source is disabled. setTable() and setEnabled() emit activeChanged after any real change,
 * which tells listeners to re-read everything. When the table is destroyed, the source drops its
 * connections and emits activeChanged, so controls go blank.
 */
#include "platform/dbui/DataSource.h"

namespace qb {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::DataSource(Table *table, QObject *parent) : QObject(parent)
{
    setTable(table);
}

void DataSource::setTable(Table *table)
{
    // Setting the same table again keeps the connections and emits nothing.
    if (table == m_table)
        return;
    // The old table's signals must stop arriving before the new table is connected.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_table = table;
    if (m_table)
        connectTable();
    // This is emitted for a null table too, so controls blank themselves.
    emit activeChanged();
}

void DataSource::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    emit activeChanged();
}

void DataSource::connectTable()
{
    Table *t = m_table;
    // Signals of a disabled source stay quiet; enabling it again makes the controls re-read.
    auto rows = [this] {
        if (m_enabled) {
            emit rowsChanged();
            emit recordRefreshed();
        }
    };
    m_connections = {
        connect(t, &Table::stateChanged, this, [this](TableState s) {
            if (m_enabled)
                emit stateChanged(s);
        }),
        connect(t, &Table::beforePost, this, [this] {
            if (m_enabled)
                emit posting();
        }),
        connect(t, &Table::afterScroll, this, [this] {
            if (m_enabled) {
                emit scrolled();
                emit recordRefreshed();
            }
        }),
        connect(t, &Table::fieldChanged, this, [this](int field) {
            if (m_enabled)
                emit fieldChanged(field);
        }),
        connect(t, &Table::recordChanged, this, [this](int position) {
            if (m_enabled)
                emit recordChanged(position);
        }),
        connect(t, &Table::afterPost, this, rows),
        connect(t, &Table::afterInsert, this, rows),
        connect(t, &Table::afterDelete, this, rows),
        connect(t, &Table::afterCancel, this, rows),
        connect(t, &Table::viewReset, this, rows),
        connect(t, &QObject::destroyed, this, [this] {
            // The QPointer has gone null by now; the connections are only forgotten, since the
            // dying table takes them with it.
            m_connections.clear();
            emit activeChanged();
        }),
    };
}

} // namespace qb
