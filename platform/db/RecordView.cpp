/*
 * Presents a table's rows in a chosen index order, optionally limited to records whose filter
 * field payload equals given bytes. Without an active filter, rows come straight from the shared
 * store or index. With one, the view keeps its own list, rebuilt lazily from the field's value
 * bucket. detach() and attach() keep that list current and must bracket each record change, just
 * like the shared indexes. Changing the index or the filter only marks the list stale.
 */
#include "platform/db/RecordView.h"

#include <algorithm>

namespace qb::db {

RecordView::RecordView(RecordIndexes &indexes) : m_indexes(&indexes) {}

KeyOrder RecordView::order() { return m_indexes->orderOf(m_current); }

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
    const FieldBytes f = m_indexes->layout().field(m_indexes->store().bytes(s), m_filter.field);
    // An empty field never passes a filter.
    return !f.null && f.payload == m_filter.payload;
}

void RecordView::rebuildFiltered()
{
    m_filtered.clear();
    m_filteredValid = true;
    if (m_filter.matchesNothing)
        return;
    const std::vector<Slot> &bucket = m_indexes->bucketsFor(m_filter.field).slotsWith(m_filter.payload);
    m_filtered = bucket; // buckets are in natural order
    if (m_current < 0)
        return;
    // Once the index exists (or the share is large), order by index position: no collation.
    if (m_indexes->isBuilt(m_current) || bucket.size() * 16 > m_indexes->store().size()) {
        const std::vector<uint32_t> &at = m_indexes->positions(m_current);
        std::sort(m_filtered.begin(), m_filtered.end(), [&at](Slot a, Slot b) { return at[a] < at[b]; });
        return;
    }
    order().sort(m_filtered);
}

const std::vector<Slot> &RecordView::rows()
{
    if (filterActive()) {
        if (!m_filteredValid)
            rebuildFiltered();
        return m_filtered;
    }
    if (m_current < 0)
        return m_indexes->store().natural();
    return m_indexes->sorted(m_current);
}

size_t RecordView::positionOf(Slot s)
{
    // Calls rows() first so the filtered list or index exists before the search.
    const std::vector<Slot> &r = rows();
    // In natural order, the position comes from a rank search in the store.
    if (!filterActive() && m_current < 0)
        return m_indexes->store().naturalPosition(s);
    return order().lowerBound(r, s);
}

bool RecordView::contains(Slot s)
{
    // The filter test runs first, so a failing record skips the search.
    if (!m_indexes->store().isLive(s) || !passes(s))
        return false;
    const std::vector<Slot> &r = rows();
    const size_t p = positionOf(s);
    return p < r.size() && r[p] == s;
}

void RecordView::detach(Slot s)
{
    // An unbuilt list needs no update; its rebuild will read the current records.
    if (m_filteredValid && filterActive()) {
        const size_t p = order().lowerBound(m_filtered, s);
        if (p < m_filtered.size() && m_filtered[p] == s)
            m_filtered.erase(m_filtered.begin() + std::ptrdiff_t(p));
    }
}

void RecordView::attach(Slot s)
{
    // Only passing records are inserted, placed by their new key.
    if (m_filteredValid && filterActive() && passes(s))
        m_filtered.insert(m_filtered.begin() + std::ptrdiff_t(order().lowerBound(m_filtered, s)), s);
}

void RecordView::reset()
{
    m_filteredValid = false;
    m_filtered = {};
}

} // namespace qb::db
