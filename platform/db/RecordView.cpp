#include "platform/db/RecordView.h"

#include "platform/db/DbError.h"

#include <algorithm>

namespace qb::db {

RecordView::RecordView(const TableSchema &schema, const RecordLayout &layout, const RecordStore &store)
    : m_layout(&layout), m_store(&store), m_buckets(size_t(layout.fieldCount()))
{
    for (const IndexDef &def : schema.indexes) {
        Index idx;
        idx.def = def;
        for (int i = 0; i < schema.fields.size(); ++i)
            if (schema.fields[i].name.compare(def.field, Qt::CaseInsensitive) == 0)
                idx.field = i;
        if (idx.field < 0)
            throw DbError(QStringLiteral("Index %1 names an unknown field %2").arg(def.name, def.field));
        m_indexes.push_back(std::move(idx));
    }
}

const TextCollator &RecordView::collator()
{
    if (!m_collator)
        m_collator = std::make_unique<TextCollator>();
    return *m_collator;
}

int RecordView::findIndex(const QString &name) const
{
    for (size_t i = 0; i < m_indexes.size(); ++i)
        if (m_indexes[i].def.name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

KeyOrder RecordView::orderOf(int index)
{
    if (index < 0)
        return KeyOrder(*m_layout, *m_store, collator());
    const Index &idx = m_indexes[size_t(index)];
    return KeyOrder(*m_layout, *m_store, collator(), idx.field, idx.def.descending);
}

KeyOrder RecordView::order() { return orderOf(m_current); }

void RecordView::setCurrentIndex(int i)
{
    if (i == m_current)
        return;
    m_current = i;
    m_filteredValid = false;
}

void RecordView::setFilter(const FilterExpression &f, bool active)
{
    m_filter = f;
    m_active = active;
    m_filteredValid = false;
}

bool RecordView::passes(Slot s) const
{
    if (!filterActive())
        return true;
    if (m_filter.matchesNothing)
        return false;
    const FieldBytes f = m_layout->field(m_store->bytes(s), m_filter.field);
    return !f.null && f.payload == m_filter.payload;
}

ValueBuckets &RecordView::bucketsFor(int field)
{
    auto &b = m_buckets[size_t(field)];
    if (!b)
        b = std::make_unique<ValueBuckets>(*m_layout, *m_store, field);
    return *b;
}

void RecordView::rebuildFiltered()
{
    m_filtered.clear();
    m_filteredValid = true;
    if (m_filter.matchesNothing)
        return;
    const std::vector<Slot> &bucket = bucketsFor(m_filter.field).slotsWith(m_filter.payload);
    if (m_current < 0) {
        m_filtered = bucket; // buckets are in natural order
        return;
    }
    m_filtered = bucket;
    Index &idx = m_indexes[size_t(m_current)];
    // Once the index exists (or the share is large), order by index position: no collation.
    if (idx.built || bucket.size() * 16 > m_store->size()) {
        const std::vector<uint32_t> &at = indexPositions(m_current);
        std::sort(m_filtered.begin(), m_filtered.end(), [&at](Slot a, Slot b) { return at[a] < at[b]; });
        return;
    }
    orderOf(m_current).sort(m_filtered);
}

const std::vector<uint32_t> &RecordView::indexPositions(int i)
{
    Index &idx = m_indexes[size_t(i)];
    const std::vector<Slot> &sorted = sortedIndex(i);
    if (!idx.positionsValid) {
        idx.positions.assign(m_store->slotCount(), UINT32_MAX);
        for (size_t p = 0; p < sorted.size(); ++p)
            idx.positions[sorted[p]] = uint32_t(p);
        idx.positionsValid = true;
    }
    return idx.positions;
}

const std::vector<Slot> &RecordView::sortedIndex(int i)
{
    Index &idx = m_indexes[size_t(i)];
    if (!idx.built) {
        idx.sorted = m_store->natural();
        orderOf(i).sort(idx.sorted);
        idx.built = true;
    }
    return idx.sorted;
}

const std::vector<Slot> &RecordView::rows()
{
    if (filterActive()) {
        if (!m_filteredValid)
            rebuildFiltered();
        return m_filtered;
    }
    if (m_current < 0)
        return m_store->natural();
    return sortedIndex(m_current);
}

size_t RecordView::positionOf(Slot s)
{
    const std::vector<Slot> &r = rows();
    if (!filterActive() && m_current < 0)
        return m_store->naturalPosition(s);
    return order().lowerBound(r, s);
}

bool RecordView::contains(Slot s)
{
    if (!m_store->isLive(s) || !passes(s))
        return false;
    const std::vector<Slot> &r = rows();
    const size_t p = positionOf(s);
    return p < r.size() && r[p] == s;
}

void RecordView::detach(Slot s)
{
    for (size_t i = 0; i < m_indexes.size(); ++i) {
        Index &idx = m_indexes[i];
        if (!idx.built)
            continue;
        const size_t p = orderOf(int(i)).lowerBound(idx.sorted, s);
        if (p < idx.sorted.size() && idx.sorted[p] == s)
            idx.sorted.erase(idx.sorted.begin() + std::ptrdiff_t(p));
        idx.positionsValid = false;
    }
    for (auto &b : m_buckets)
        if (b)
            b->remove(s);
    if (m_filteredValid && filterActive()) {
        const size_t p = order().lowerBound(m_filtered, s);
        if (p < m_filtered.size() && m_filtered[p] == s)
            m_filtered.erase(m_filtered.begin() + std::ptrdiff_t(p));
    }
}

void RecordView::attach(Slot s)
{
    for (size_t i = 0; i < m_indexes.size(); ++i) {
        Index &idx = m_indexes[i];
        if (idx.built)
            idx.sorted.insert(idx.sorted.begin() + std::ptrdiff_t(orderOf(int(i)).lowerBound(idx.sorted, s)), s);
        idx.positionsValid = false;
    }
    for (auto &b : m_buckets)
        if (b)
            b->add(s);
    if (m_filteredValid && filterActive() && passes(s))
        m_filtered.insert(m_filtered.begin() + std::ptrdiff_t(order().lowerBound(m_filtered, s)), s);
}

void RecordView::reset()
{
    for (Index &idx : m_indexes) {
        idx.built = false;
        idx.sorted = {};
        idx.positionsValid = false;
        idx.positions = {};
    }
    for (auto &b : m_buckets)
        b.reset();
    m_filteredValid = false;
    m_filtered = {};
}

} // namespace qb::db
