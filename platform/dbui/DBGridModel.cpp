/*
 * Presents a data source's table to a view, one row per record of the table's view and one column
 * per grid column. Columns come from the list set by setColumns or, when none was set, from every
 * field of the table, and are resolved to field indexes on each reset. The row count is cached: a
 * change in the count resets the model, while an unchanged count only repaints, and a single
 * record's change repaints its row. While the grid moves the table, resets are deferred and
 * applied by a queued call. Edits go through setData, which converts the text, moves the table to
 * the row and sets the field.
 */
#include "platform/dbui/DBGridModel.h"

#include "platform/dbui/DataSource.h"
#include "platform/dbui/FieldText.h"
#include "platform/dbui/GuardedCall.h"

#include <QApplication>

namespace qb {

namespace {

bool editableType(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Date:
    case FieldType::Time:
        return true;
    default:
        return false;
    }
}

Qt::Alignment defaultAlignment(FieldType type)
{
    const bool number = type == FieldType::AutoInc || type == FieldType::Integer || type == FieldType::SmallInt;
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace

DBGridModel::DBGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void DBGridModel::setDataSource(DataSource *source)
{
    // Drops the previous source's connections so its signals no longer reach this model.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections = {
            connect(source, &DataSource::activeChanged, this, &DBGridModel::resetAll),
            connect(source, &DataSource::rowsChanged, this, &DBGridModel::refreshRows),
            connect(source, &DataSource::recordChanged, this, &DBGridModel::refreshRow),
            connect(source, &DataSource::fieldChanged, this, [this] {
                if (Table *t = table())
                    refreshRow(t->recNo());
            }),
            connect(source, &DataSource::stateChanged, this, [this] {
                if (Table *t = table())
                    refreshRow(t->recNo());
            }),
            connect(source, &QObject::destroyed, this, &DBGridModel::resetAll),
        };
    }
    resetAll();
}

Table *DBGridModel::table() const
{
    // An inactive source yields no table, and so zero rows.
    return m_source && m_source->isActive() ? m_source->table() : nullptr;
}

void DBGridModel::setColumns(const QList<DBGridColumn> &columns)
{
    m_columns = columns;
    // Once set, even an empty list is kept, so the grid shows no columns instead of every field.
    m_columnsSet = true;
    resetAll();
}

void DBGridModel::resolveColumns()
{
    m_shown.clear();
    m_fields.clear();
    // Unlike table(), this uses the table whether the source is active or not, so columns and
    // their field indexes exist while inactive.
    Table *t = m_source ? m_source->table() : nullptr;
    if (m_columnsSet) {
        m_shown = m_columns;
    } else if (t) {
        for (int f = 0; f < t->fieldCount(); ++f)
            m_shown.append(DBGridColumn(t->field(f).name));
    }
    // A field name the table does not have gives -1; that column shows nothing and is never
    // editable.
    for (const DBGridColumn &c : std::as_const(m_shown))
        m_fields.append(t ? t->fieldIndex(c.field) : -1);
}

int DBGridModel::fieldOf(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields[column] : -1;
}

const DBGridColumn *DBGridModel::columnAt(int column) const
{
    return column >= 0 && column < m_shown.size() ? &m_shown[column] : nullptr;
}

void DBGridModel::setEditable(bool on)
{
    // Unchanged: no repaint; otherwise every cell is repainted.
    if (on == m_editable)
        return;
    m_editable = on;
    if (m_rowCount > 0 && !m_shown.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_shown.size()) - 1), {});
}

void DBGridModel::resetAll()
{
    beginResetModel();
    resolveColumns();
    Table *t = table();
    m_rowCount = t ? t->viewRowCount() : 0;
    // A reset consumes any pending one, so an already queued applyPendingReset then does nothing.
    m_resetPending = false;
    endResetModel();
    // Lets the grid put its current cell back on the table's record.
    emit rowsRefreshed();
}

void DBGridModel::refreshRows()
{
    Table *t = table();
    const int count = t ? t->viewRowCount() : 0;
    // A pending reset still counts as a change even when the counts match again.
    if (count != m_rowCount || m_resetPending) {
        if (m_deferResets) {
            // Only one queued call is made per pending reset.
            if (!m_resetPending) {
                m_resetPending = true;
                QMetaObject::invokeMethod(this, &DBGridModel::applyPendingReset, Qt::QueuedConnection);
            }
            return;
        }
        resetAll();
        return;
    }
    // Same number of rows: records may have moved or changed, the view just paints again.
    if (m_rowCount > 0 && !m_shown.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_shown.size()) - 1), {});
    emit rowsRefreshed();
}

void DBGridModel::applyPendingReset()
{
    if (m_resetPending)
        resetAll();
}

void DBGridModel::refreshRow(int row)
{
    if (row < 0 || row >= m_rowCount || m_shown.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, int(m_shown.size()) - 1), {});
}

int DBGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant DBGridModel::data(const QModelIndex &index, int role) const
{
    Table *t = table();
    const int f = fieldOf(index.column());
    // A pending reset: the table may already have fewer rows than the view believes.
    if (!t || f < 0 || index.row() >= t->viewRowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const DBGridColumn &c = m_shown[index.column()];
        if (!c.displayText)
            return t->textAt(index.row(), f);
        const QVariant value = t->valueAt(index.row(), f);
        // An empty value shows an empty cell; displayText never sees it.
        return value.isValid() ? c.displayText(value) : QString();
    }
    case Qt::EditRole:
        // The editor's text form, which the delegate puts into a fresh in-place editor.
        return dbui::editText(t->field(f), t->valueAt(index.row(), f));
    case Qt::TextAlignmentRole: {
        const DBGridColumn &c = m_shown[index.column()];
        // The column's alignment if set, else numbers right and all other types left.
        return QVariant::fromValue(c.alignment.value_or(defaultAlignment(t->field(f).type)));
    }
    default:
        return {};
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_shown.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const DBGridColumn &c = m_shown[section];
    switch (role) {
    case Qt::DisplayRole:
        return c.title.isEmpty() ? c.field : c.title;
    case Qt::FontRole:
        return c.titleFont ? QVariant(*c.titleFont) : QVariant();
    case Qt::ForegroundRole:
        return c.titleColor.isValid() ? QVariant(c.titleColor) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.titleAlignment);
    default:
        return {};
    }
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Table *t = table();
    const int f = fieldOf(index.column());
    // Editable only when editing is on, the column resolves to a field, is not read-only, and its
    // type is one editableType accepts.
    if (m_editable && t && f >= 0 && !m_shown[index.column()].readOnly && editableType(t->field(f).type))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DBGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Table *t = table();
    const int f = fieldOf(index.column());
    // The flags are checked again, so a cell can be written only while it is editable.
    if (role != Qt::EditRole || !t || f < 0 || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (index.row() >= t->viewRowCount())
        return false;
    QWidget *parent = QApplication::activeWindow();
    bool stored = false;
    dbui::guardedCall(parent, [&] {
        // The text is converted before the table moves, so text that does not convert leaves the
        // cursor where it was.
        const QVariant typed = dbui::valueFromText(t->field(f), value.toString());
        // The table is brought to the edited row first; a failed move stores nothing and setData
        // returns false.
        if (t->recNo() != index.row() && !t->moveTo(index.row()))
            return;
        // The same value committed from a browsing record: no reason to start an edit.
        if (t->state() != TableState::Browse || typed != t->value(f))
            t->setValue(f, typed);
        stored = true;
    });
    return stored;
}

} // namespace qb
