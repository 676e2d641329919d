#pragma once

#include "platform/db/FieldDef.h"
#include "platform/db/KeyOrder.h"
#include "platform/db/RecordLayout.h"
#include "platform/db/RecordStore.h"
#include "platform/db/TextCollator.h"
#include "platform/db/ValueBuckets.h"

#include <memory>
#include <vector>

namespace qb::db {

// The named indexes of a table and its value buckets (the records by the value of a field), shared
// by every view of the table. Both are built on first use and then kept up to date record by
// record (detach before a record changes, attach after).
class RecordIndexes {
public:
    RecordIndexes(const TableSchema &schema, const RecordLayout &layout, const RecordStore &store);

    const RecordLayout &layout() const { return *m_layout; }
    const RecordStore &store() const { return *m_store; }

    int indexCount() const { return int(m_indexes.size()); }
    const IndexDef &indexDef(int i) const { return m_indexes[size_t(i)].def; }
    int findIndex(const QString &name) const;          // -1 when unknown
    KeyOrder orderOf(int index);                        // natural order for -1
    const std::vector<Slot> &sorted(int index);         // built on first use
    const std::vector<uint32_t> &positions(int index);  // by slot: place in sorted(index)
    bool isBuilt(int index) const { return m_indexes[size_t(index)].built; }
    ValueBuckets &bucketsFor(int field);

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
        std::vector<uint32_t> positions;
    };
    const TextCollator &collator();

    const RecordLayout *m_layout;
    const RecordStore *m_store;
    std::unique_ptr<TextCollator> m_collator;
    std::vector<Index> m_indexes;
    std::vector<std::unique_ptr<ValueBuckets>> m_buckets; // by field, built on demand
};

} // namespace qb::db
