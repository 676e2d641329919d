/*
 * Keeps a table's named indexes as lazily sorted slot lists, each with a slot-to-position map, and
 * per-field value buckets, and keeps them current as records change. The constructor resolves each
 * index's field name to a field number. sorted() builds an index from the store's natural order
 * sorted by orderOf(), and positions() inverts that list. detach() must run while a record still
 * holds its old bytes, and attach() after the new bytes are stored. reset() drops every built list
 * and bucket, so the next use rebuilds them from the store.
 */
#include "platform/db/RecordIndexes.h"

#include "platform/db/DbError.h"

#include <algorithm>

namespace qb::db {

RecordIndexes::RecordIndexes(const TableSchema &schema, const RecordLayout &layout, const RecordStore &store)
    : m_layout(&layout), m_store(&store), m_buckets(size_t(layout.fieldCount()))
{
    for (const IndexDef &def : schema.indexes) {
        Index idx;
        idx.def = def;
        // If several schema fields match the name case-insensitively, the last one wins, because
        // the loop keeps overwriting idx.field.
        for (int i = 0; i < schema.fields.size(); ++i)
            if (schema.fields[i].name.compare(def.field, Qt::CaseInsensitive) == 0)
                idx.field = i;
        // An index that names no schema field stops construction with DbError.
        if (idx.field < 0)
            throw DbError(QStringLiteral("Index %1 names an unknown field %2").arg(def.name, def.field));
        m_indexes.push_back(std::move(idx));
    }
}

// Every KeyOrder handed out keeps a pointer to this one collator, so it is made once and must
// outlive those orders.
const TextCollator &RecordIndexes::collator()
{
    if (!m_collator)
        m_collator = std::make_unique<TextCollator>();
    return *m_collator;
}

int RecordIndexes::findIndex(const QString &name) const
{
    for (size_t i = 0; i < m_indexes.size(); ++i)
        if (m_indexes[i].def.name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

KeyOrder RecordIndexes::orderOf(int index)
{
    // A negative index gives natural order, with no key field.
    if (index < 0)
        return KeyOrder(*m_layout, *m_store, collator());
    const Index &idx = m_indexes[size_t(index)];
    return KeyOrder(*m_layout, *m_store, collator(), idx.field, idx.def.descending);
}

const std::vector<Slot> &RecordIndexes::sorted(int i)
{
    Index &idx = m_indexes[size_t(i)];
    if (!idx.built) {
        // Sorting starts from a copy of natural order; the order itself breaks key ties by natural
        // order.
        idx.sorted = m_store->natural();
        orderOf(i).sort(idx.sorted);
        idx.built = true;
    }
    return idx.sorted;
}

const std::vector<uint32_t> &RecordIndexes::positions(int i)
{
    Index &idx = m_indexes[size_t(i)];
    const std::vector<Slot> &s = sorted(i);
    if (!idx.positionsValid) {
        // Sized by slotCount so any slot number indexes it directly; slots not in the list stay
        // UINT32_MAX. For example, sorted {5, 2} with 6 slots gives positions[5] = 0 and
        // positions[2] = 1.
        idx.positions.assign(m_store->slotCount(), UINT32_MAX);
        for (size_t p = 0; p < s.size(); ++p)
            idx.positions[s[p]] = uint32_t(p);
        idx.positionsValid = true;
    }
    return idx.positions;
}

ValueBuckets &RecordIndexes::bucketsFor(int field)
{
    auto &b = m_buckets[size_t(field)];
    if (!b)
        b = std::make_unique<ValueBuckets>(*m_layout, *m_store, field);
    return *b;
}

void RecordIndexes::detach(Slot s)
{
    for (size_t i = 0; i < m_indexes.size(); ++i) {
        Index &idx = m_indexes[i];
        if (!idx.built)
            continue;
        // lowerBound compares the slot's current key, so the entry is found only while the record
        // still holds the bytes it was sorted by.
        const size_t p = orderOf(int(i)).lowerBound(idx.sorted, s);
        if (p < idx.sorted.size() && idx.sorted[p] == s)
            idx.sorted.erase(idx.sorted.begin() + std::ptrdiff_t(p));
        // Every later entry has shifted down by one, so the position map is stale.
        idx.positionsValid = false;
    }
    for (auto &b : m_buckets)
        if (b)
            b->remove(s);
}

void RecordIndexes::attach(Slot s)
{
    for (size_t i = 0; i < m_indexes.size(); ++i) {
        Index &idx = m_indexes[i];
        // Unbuilt indexes are skipped; they pick the record up when first built from natural
        // order.
        if (idx.built)
            idx.sorted.insert(idx.sorted.begin() + std::ptrdiff_t(orderOf(int(i)).lowerBound(idx.sorted, s)), s);
        idx.positionsValid = false;
    }
    for (auto &b : m_buckets)
        if (b)
            b->add(s);
}

void RecordIndexes::reset()
{
    for (Index &idx : m_indexes) {
        idx.built = false;
        idx.sorted = {};
        idx.positionsValid = false;
        idx.positions = {};
    }
    for (auto &b : m_buckets)
        b.reset();
}

} // namespace qb::db
