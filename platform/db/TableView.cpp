/*
 * Gives a reader its own order, filter and position over a table's stored records. Each TableView
 * owns a RecordView built on the table's shared indexes and registers it in the table's otherViews
 * list, which is how record changes reach it; the destructor takes it out again. The table's
 * dataChanged is forwarded as changed. Values are read straight from the store by slot, so a
 * pending edit does not show. The position is held as a slot, not a number, so it follows its
 * record as rows shift.
 */
#include "platform/db/TableView.h"

#include "platform/db/FieldText.h"
#include "platform/db/TablePrivate.h"

#include <algorithm>

namespace qb {

using namespace qb::db;

TableView::TableView(Table &table, QObject *parent)
    : QObject(parent),
      m_table(&table),
      m_view(std::make_unique<RecordView>(table.d->indexes)),
      m_current(NoSlot)
{
    // Without this entry the table would not update this view's rows when records change.
    table.d->otherViews.push_back(m_view.get());
    connect(&table, &Table::dataChanged, this, &TableView::changed);
}

TableView::~TableView()
{
    // m_table is a QPointer, so it is null once the Table is destroyed, and then there is no list
    // to leave.
    if (m_table) {
        std::vector<RecordView *> &views = m_table->d->otherViews;
        views.erase(std::remove(views.begin(), views.end(), m_view.get()), views.end());
    }
}

void TableView::setIndexName(const QString &name)
{
    // An empty name gives -1, natural order; an unknown name throws before anything changes;
    // picking the index already in use emits nothing.
    const int index = name.isEmpty() ? -1 : m_view->findIndex(name);
    if (index < 0 && !name.isEmpty())
        throw DbError(QStringLiteral("Index %1 not found").arg(name));
    if (index == m_view->currentIndex())
        return;
    m_view->setCurrentIndex(index);
    emit changed();
}

QString TableView::indexName() const
{
    const int i = m_view->currentIndex();
    return i < 0 ? QString() : m_view->indexDef(i).name;
}

void TableView::setFilter(const QString &expression)
{
    // Parsing comes first, so a bad expression throws while the old filter text and view are still
    // in place.
    const FilterExpression parsed = FilterExpression::parse(
        expression, m_table->d->layout, [this](QStringView name) { return m_table->fieldIndex(name); });
    m_filterText = expression;
    m_view->setFilter(parsed, m_filtered);
    emit changed();
}

void TableView::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    // Only the text is kept, so the expression is parsed again and handed to the view with the new
    // flag.
    m_view->setFilter(FilterExpression::parse(m_filterText, m_table->d->layout,
                                              [this](QStringView name) { return m_table->fieldIndex(name); }),
                      on);
    emit changed();
}

int TableView::recordCount() const { return int(m_view->rows().size()); }

Slot TableView::slotAt(int position) const
{
    const std::vector<Slot> &rows = m_view->rows();
    return position >= 0 && size_t(position) < rows.size() ? rows[size_t(position)] : NoSlot;
}

int TableView::fieldOf(QStringView name) const
{
    const int f = m_table->fieldIndex(name);
    if (f < 0)
        throw DbError(QStringLiteral("Field %1 not found").arg(name));
    return f;
}

QVariant TableView::valueAt(int position, int field) const
{
    m_table->field(field);
    const Slot s = slotAt(position);
    return s == NoSlot ? QVariant() : m_table->d->layout.value(m_table->d->store.bytes(s), field);
}

QVariant TableView::valueAt(int position, QStringView fieldName) const
{
    return valueAt(position, fieldOf(fieldName));
}

QString TableView::textAt(int position, int field) const
{
    return fieldText(m_table->field(field), valueAt(position, field));
}

Bookmark TableView::bookmarkAt(int position) const { return m_table->d->bookmarkOf(slotAt(position)); }

int TableView::positionOf(const Bookmark &bookmark) const
{
    const Slot s = m_table->d->slotOf(bookmark);
    if (s == NoSlot || !m_view->contains(s))
        return -1;
    return int(m_view->positionOf(s));
}

int TableView::findNearest(const QVariant &key) const
{
    const int index = m_view->currentIndex();
    if (index < 0)
        throw DbError(QStringLiteral("FindNearest needs a current index"));
    const std::vector<Slot> &rows = m_view->rows();
    if (rows.empty())
        return -1;
    const KeyOrder order = m_view->order();
    const RecordLayout &layout = m_table->d->layout;
    const QVariant normalized = layout.normalize(order.keyField(), key);
    // An invalid or null key becomes a null FieldBytes with an empty payload, compared like a
    // stored empty field.
    const std::string payload = normalized.isValid() ? layout.payloadOf(order.keyField(), normalized) : std::string();
    const FieldBytes keyBytes{!normalized.isValid(), payload};
    // The rows are sorted by the current index, so this finds the first row not below the key.
    // Example: keys 10, 20, 30 and key 25 give 2; key 35 runs past the end, and the last row, 2,
    // is returned.
    const auto it = std::partition_point(rows.begin(), rows.end(),
                                         [&](Slot s) { return order.compareToKey(s, keyBytes) < 0; });
    return it == rows.end() ? int(rows.size()) - 1 : int(it - rows.begin());
}

int TableView::position() const
{
    // When the remembered record was deleted or filtered out, the view falls back to its first row
    // and remembers that; m_current is mutable for this.
    if (m_current == NoSlot || !m_view->contains(m_current)) {
        m_current = slotAt(0);
        return m_current == NoSlot ? -1 : 0;
    }
    return int(m_view->positionOf(m_current));
}

bool TableView::setPosition(int position)
{
    const Slot s = slotAt(position);
    if (s == NoSlot)
        return false;
    m_current = s;
    return true;
}

} // namespace qb
