/*
 * Ties one control to one named field of a DataSource. bind() replaces the connections, resolves
 * the field's index by name and emits refresh. Source signals become refresh, filtered to this
 * field or the current record where the signal says which one. Writes go through dbui::guardedCall
 * with m_writing set, so the control can skip reloading while its own edit echoes back.
 */
#include "platform/dbui/FieldLink.h"

#include "platform/dbui/GuardedCall.h"

#include <QScopedValueRollback>
#include <QWidget>

namespace qb {

FieldLink::FieldLink(QWidget *control) : QObject(control), m_control(control) {}

void FieldLink::bind(DataSource *source, const QString &fieldName)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    m_fieldName = fieldName;
    if (m_source)
        connectSource();
    // The field is resolved before refresh is emitted, so the control reads the field of the newly
    // bound table.
    resolveField();
    emit refresh();
}

void FieldLink::connectSource()
{
    DataSource *s = m_source;
    auto again = [this] { emit refresh(); };
    m_connections = {
        connect(s, &DataSource::activeChanged, this, [this] {
            // The table may have been replaced, so the name is looked up again.
            resolveField();
            emit refresh();
        }),
        connect(s, &DataSource::recordRefreshed, this, again),
        connect(s, &DataSource::posting, this, &FieldLink::posting),
        connect(s, &DataSource::stateChanged, this, again),
        connect(s, &DataSource::fieldChanged, this, [this](int f) {
            if (f == m_field)
                emit refresh();
        }),
        connect(s, &DataSource::recordChanged, this, [this](int position) {
            // Only a change to the record the control shows matters.
            if (Table *t = table(); t && position == t->recNo())
                emit refresh();
        }),
        connect(s, &QObject::destroyed, this, [this] {
            m_connections.clear();
            // With the source gone, m_field is -1, so every accessor reports no field.
            m_field = -1;
            emit refresh();
        }),
    };
}

void FieldLink::resolveField()
{
    Table *t = m_source ? m_source->table() : nullptr;
    // Resolved even for a disabled source; field() still hides the index until the source is
    // active. An unknown name gives -1.
    m_field = t ? t->fieldIndex(m_fieldName) : -1;
}

Table *FieldLink::table() const
{
    return m_source && m_source->isActive() ? m_source->table() : nullptr;
}

int FieldLink::field() const
{
    return table() ? m_field : -1;
}

const FieldDef *FieldLink::fieldDef() const
{
    return isActive() ? &table()->field(m_field) : nullptr;
}

bool FieldLink::hasRecord() const
{
    Table *t = table();
    // In Insert state a new record exists even over an empty view, so hasRecord() returns true
    // then.
    return t && m_field >= 0 && (!t->isEmpty() || t->state() == TableState::Insert);
}

QVariant FieldLink::value() const
{
    return hasRecord() ? table()->value(m_field) : QVariant();
}

QString FieldLink::text() const
{
    return hasRecord() ? table()->text(m_field) : QString();
}

bool FieldLink::edit()
{
    if (!hasRecord())
        return false;
    Table *t = table();
    // Already in edit or insert state: nothing to do, and no echo to suppress.
    if (t->isEditing())
        return true;
    // The rollback restores m_writing even if the call throws or returns early.
    QScopedValueRollback guard(m_writing, true);
    return dbui::guardedCall(m_control, [t] { t->edit(); });
}

bool FieldLink::setValue(const QVariant &value)
{
    if (!hasRecord())
        return false;
    Table *t = table();
    const int f = m_field;
    QScopedValueRollback guard(m_writing, true);
    return dbui::guardedCall(m_control, [&] {
        // edit() runs only when browsing; an insert in progress is written into directly.
        if (!t->isEditing())
            t->edit();
        t->setValue(f, value);
    });
}

} // namespace qb
