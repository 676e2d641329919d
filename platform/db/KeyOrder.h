#pragma once

#include "platform/db/RecordLayout.h"
#include "platform/db/RecordStore.h"
#include "platform/db/TextCollator.h"

#include <vector>

namespace qb::db {

// One order of records: natural order (no key field), or a key field ascending or descending
// with natural order breaking ties, so that every two records compare unequal.
class KeyOrder {
public:
    KeyOrder(const RecordLayout &layout, const RecordStore &store, const TextCollator &collator,
             int keyField = -1, bool descending = false)
        : m_layout(&layout), m_store(&store), m_collator(&collator), m_field(keyField), m_descending(descending)
    {
    }

    bool isNatural() const { return m_field < 0; }
    int keyField() const { return m_field; }
    bool descending() const { return m_descending; }

    bool less(Slot a, Slot b) const;
    // Sign of (key of s) against `key` in this order's direction: <0 when s comes before it.
    int compareToKey(Slot s, const FieldBytes &key) const;
    void sort(std::vector<Slot> &sorted) const;
    // Where s is (or would go) in `sorted`, which is sorted by this order.
    size_t lowerBound(const std::vector<Slot> &sorted, Slot s) const;

private:
    int compareKeys(const FieldBytes &a, const FieldBytes &b) const;

    const RecordLayout *m_layout;
    const RecordStore *m_store;
    const TextCollator *m_collator;
    int m_field;
    bool m_descending;
};

} // namespace qb::db
