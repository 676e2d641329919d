#pragma once

#include "platform/db/FilterExpression.h"
#include "platform/db/KeyOrder.h"
#include "platform/db/RecordIndexes.h"
#include "platform/db/RecordStore.h"

#include <vector>

namespace qb::db {

// The records one view shows, in order: natural order or one of the table's named indexes
// (shared with the table's other views), less the records an active filter excludes. The
// filtered rows are kept up to date record by record (detach before a record changes, attach
// after; the shared indexes are told separately).
class RecordView {
public:
    explicit RecordView(RecordIndexes &indexes);

    // --- order ---
    int indexCount() const { return m_indexes->indexCount(); }
    const IndexDef &indexDef(int i) const { return m_indexes->indexDef(i); }
    int findIndex(const QString &name) const { return m_indexes->findIndex(name); }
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

    // --- maintenance of the filtered rows ---
    void detach(Slot s);
    void attach(Slot s);
    void reset();                                       // the store was replaced or emptied

private:
    void rebuildFiltered();

    RecordIndexes *m_indexes;
    int m_current = -1;
    FilterExpression m_filter;
    bool m_active = true;
    bool m_filteredValid = false;
    std::vector<Slot> m_filtered;
};

} // namespace qb::db
