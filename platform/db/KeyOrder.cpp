/*
 * Orders record slots by one key field, ascending or descending, and breaks ties by each slot's
 * rank in the store. A natural order uses rank alone. less() serves lowerBound and the small
 * sorts, while sort() has a faster path for large text columns.
 */
#include "platform/db/KeyOrder.h"

#include <algorithm>
#include <optional>

namespace qb::db {

int KeyOrder::compareKeys(const FieldBytes &a, const FieldBytes &b) const
{
    // The layout compares the two field values and calls back into the collator for text.
    // Descending flips the sign.
    const int c = m_layout->compare(m_field, a, b, [this](std::string_view x, std::string_view y) {
        return m_collator->compareUtf8(x, y);
    });
    return m_descending ? -c : c;
}

bool KeyOrder::less(Slot a, Slot b) const
{
    if (!isNatural()) {
        const int c = compareKeys(m_layout->field(m_store->bytes(a), m_field),
                                  m_layout->field(m_store->bytes(b), m_field));
        if (c != 0)
            return c < 0;
    }
    return m_store->rank(a) < m_store->rank(b);
}

int KeyOrder::compareToKey(Slot s, const FieldBytes &key) const
{
    return compareKeys(m_layout->field(m_store->bytes(s), m_field), key);
}

size_t KeyOrder::lowerBound(const std::vector<Slot> &sorted, Slot s) const
{
    auto it = std::lower_bound(sorted.begin(), sorted.end(), s, [this](Slot a, Slot b) { return less(a, b); });
    return size_t(it - sorted.begin());
}

void KeyOrder::sort(std::vector<Slot> &sorted) const
{
    const auto byRank = [this](Slot a, Slot b) { return m_store->rank(a) < m_store->rank(b); };
    if (isNatural()) {
        std::sort(sorted.begin(), sorted.end(), byRank);
        return;
    }
    if (m_layout->type(m_field) != FieldType::String || sorted.size() < 64) {
        std::sort(sorted.begin(), sorted.end(), [this](Slot a, Slot b) { return less(a, b); });
        return;
    }
    // Large text sorts compare precomputed collation keys instead of collating each pair anew.
    struct Entry {
        Slot slot;
        QString text;
        std::optional<QCollatorSortKey> key;
    };
    std::vector<Entry> entries;
    entries.reserve(sorted.size());
    for (Slot s : sorted) {
        const FieldBytes f = m_layout->field(m_store->bytes(s), m_field);
        Entry e{s, f.null ? QString() : QString::fromUtf8(f.payload.data(), qsizetype(f.payload.size())), {}};
        // Null and empty texts get no collation key.
        if (!e.text.isEmpty())
            e.key = m_collator->sortKey(e.text);
        entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        int c = 0;
        if (a.key && b.key) {
            c = a.key->compare(*b.key);
            c = (c > 0) - (c < 0);
            // Texts with equal collation keys are told apart by plain QString comparison. Each
            // result is clamped to -1, 0 or 1 before the descending flip.
            if (c == 0) {
                const int raw = a.text.compare(b.text);
                c = (raw > 0) - (raw < 0);
            }
        } else {
            // Keyless entries sort before keyed ones: a without a key and b with one gives -1. The
            // descending flip puts them last.
            c = int(bool(a.key)) - int(bool(b.key));
        }
        if (m_descending)
            c = -c;
        return c != 0 ? c < 0 : m_store->rank(a.slot) < m_store->rank(b.slot);
    });
    for (size_t i = 0; i < entries.size(); ++i)
        sorted[i] = entries[i].slot;
}

} // namespace qb::db
