#pragma once

#include "platform/db/FieldDef.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/KeyOrder.h"
#include "platform/db/RecordLayout.h"
#include "platform/db/RecordStore.h"
#include "platform/db/TextCollator.h"
#include "platform/db/ValueBuckets.h"

#include <memory>
#include <vector>

namespace qb::db {

// The records a table shows, in order: natural order or one of the named indexes, less the
// records an active filter excludes. Indexes and value buckets are built on first use and then
// kept up to date record by record (detach before a record changes, attach after).
class RecordView {
public:
    RecordView(const TableSchema &schema, const RecordLayout &layout, const RecordStore &store);

    // --- order ---
    int indexCount() const { return int(m_indexes.size()); }
    const IndexDef &indexDef(int i) const { return m_indexes[size_t(i)].def; }
    int findIndex(const QString &name) const;          // -1 when unknown
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int i);
    KeyOrder order();                                   // of the current index (or natural)

    // --- filter ---
    void setFilter(const FilterExpression &f, bool active);
    bool filterActive() const { return m_active && !m_filter.isEmpty(); }
    bool passes(Slot s) const;

    // --- rows ---
    const std::vector<Slot> &rows();
    size_t positionOf(Slot s);                          // s must be in rows()
    bool contains(Slot s);

    // --- maintenance ---
    void detach(Slot s);
    void attach(Slot s);
    void reset();                                       // the store was replaced or emptied

private:
    struct Index {
        IndexDef def;
        int field = -1;
        bool built = false;
        std::vector<Slot> sorted;
        bool positionsValid = false;
        std::vector<uint32_t> positions;                 // by slot: place in `sorted`
    };
    const TextCollator &collator();
    KeyOrder orderOf(int index);
    const std::vector<Slot> &sortedIndex(int i);        // built on first use
    const std::vector<uint32_t> &indexPositions(int i);
    ValueBuckets &bucketsFor(int field);
    void rebuildFiltered();

    const RecordLayout *m_layout;
    const RecordStore *m_store;
    std::unique_ptr<TextCollator> m_collator;
    std::vector<Index> m_indexes;
    int m_current = -1;
    std::vector<std::unique_ptr<ValueBuckets>> m_buckets; // by field, built on demand
    FilterExpression m_filter;
    bool m_active = true;
    bool m_filteredValid = false;
    std::vector<Slot> m_filtered;
};

} // namespace qb::db
