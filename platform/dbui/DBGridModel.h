#pragma once

#include "platform/dbui/DBGridColumn.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace qb {

class DataSource;
class Table;

// The table's current view as an item model. Nothing is copied: every cell is read from the
// table when the view asks for it, so a grid over a million records only touches the rows on
// screen.
class DBGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DBGridModel(QObject *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    Table *table() const;                       // null unless the source is active

    // No columns set: one per field of the table, titled with the field's name.
    void setColumns(const QList<DBGridColumn> &columns);
    const QList<DBGridColumn> &columns() const { return m_shown; }   // the columns in use
    int fieldOf(int column) const;              // -1 when the field is unknown
    const DBGridColumn *columnAt(int column) const;

    // Whether cells may be edited at all (the grid's options and read-only switch).
    void setEditable(bool on);
    bool isEditable() const { return m_editable; }

    // While set, a change in the number of rows is applied on the next turn of the event loop
    // instead of at once: the view is in the middle of moving its current index.
    void setDeferResets(bool on) { m_deferResets = on; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Sets the field of the cell's record from the text typed in place. Errors are shown in the
    // error box and leave the field as it was.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Re-reads the row count and the rows; resets the model when the count changed.
    void refreshRows();

signals:
    void rowsRefreshed();                       // after refreshRows() or a reset it started

private:
    void resetAll();
    void resolveColumns();
    void refreshRow(int row);
    void applyPendingReset();

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QList<DBGridColumn> m_columns;              // as set by the window
    QList<DBGridColumn> m_shown;                // the columns in use (set or one per field)
    QList<int> m_fields;                        // field index of each shown column
    bool m_columnsSet = false;
    bool m_editable = false;
    bool m_deferResets = false;
    bool m_resetPending = false;
    int m_rowCount = 0;
};

} // namespace qb
