/*
 * Maps each stored payload of one field to its slots, each bucket sorted by the store's rank. The
 * constructor fills it in one pass over the records; add and remove keep it current after that.
 */
#include "platform/db/ValueBuckets.h"

#include <algorithm>

namespace qb::db {

ValueBuckets::ValueBuckets(const RecordLayout &layout, const RecordStore &store, int field)
    : m_layout(&layout), m_store(&store), m_field(field)
{
    // natural() is walked in order, so push_back leaves every bucket sorted by rank with no sort
    // afterwards.
    for (Slot s : store.natural()) {
        const FieldBytes f = layout.field(store.bytes(s), field);
        if (!f.null)
            m_map[std::string(f.payload)].push_back(s); // natural order already
    }
}

const std::vector<Slot> &ValueBuckets::slotsWith(const std::string &payload) const
{
    static const std::vector<Slot> none;
    const auto it = m_map.find(payload);
    return it == m_map.end() ? none : it->second;
}

void ValueBuckets::add(Slot s)
{
    const FieldBytes f = m_layout->field(m_store->bytes(s), m_field);
    if (f.null)
        return;
    auto &bucket = m_map[std::string(f.payload)];
    const int64_t r = m_store->rank(s);
    // The insert point is found by binary search on rank, which keeps the bucket in natural order;
    // a slot of rank 5 goes between ranks 3 and 7.
    bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), r,
                                   [this](Slot a, int64_t rank) { return m_store->rank(a) < rank; }),
                  s);
}

void ValueBuckets::remove(Slot s)
{
    const FieldBytes f = m_layout->field(m_store->bytes(s), m_field);
    if (f.null)
        return;
    const auto it = m_map.find(std::string(f.payload));
    if (it == m_map.end())
        return;
    auto &bucket = it->second;
    const int64_t r = m_store->rank(s);
    auto pos = std::lower_bound(bucket.begin(), bucket.end(), r,
                                [this](Slot a, int64_t rank) { return m_store->rank(a) < rank; });
    // The slot is erased only when it sits exactly where its rank points, so a slot that is absent
    // removes nothing.
    if (pos != bucket.end() && *pos == s)
        bucket.erase(pos);
    // An emptied bucket is dropped, so the map holds only values some record still has.
    if (bucket.empty())
        m_map.erase(it);
}

} // namespace qb::db
