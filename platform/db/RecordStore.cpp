/*
 * Holds records as packed heap buffers in slots, plus the live slots kept in ascending rank order,
 * which is natural order. New records get ranks RankStep apart, so an insert can take the midpoint
 * between its neighbours. When no gap is left, renumber() rewrites every live rank as RankStep,
 * 2·RankStep and so on, and counts it. Removal frees a slot's buffer but never reuses the slot.
 * While pinned, dropped buffers move into m_kept so a save holding raw pointers can keep reading
 * them until the last unpin.
 */
#include "platform/db/RecordStore.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace qb::db {

namespace {
// Generations are unique across every store of the process, so a bookmark taken from one
// generation can never name a record of a later one.
uint32_t nextGeneration()
{
    // Atomic, so stores on different threads still get distinct generations; the first one is 1.
    static std::atomic<uint32_t> counter{0};
    return ++counter;
}
} // namespace

RecordStore::RecordStore() : m_generation(nextGeneration()) {}

std::unique_ptr<char[]> RecordStore::pack(std::string_view bytes)
{
    // The length is copied in host byte order ahead of the bytes, so "abc" packs into 7 bytes.
    const uint32_t n = uint32_t(bytes.size());
    // No zero-fill is needed, since every byte is written next.
    auto p = std::make_unique_for_overwrite<char[]>(sizeof n + n);
    std::memcpy(p.get(), &n, sizeof n);
    std::memcpy(p.get() + sizeof n, bytes.data(), n);
    return p;
}

std::string_view RecordStore::unpack(const char *packed)
{
    uint32_t n;
    std::memcpy(&n, packed, sizeof n);
    return {packed + sizeof n, n};
}

std::string_view RecordStore::bytes(Slot s) const { return unpack(m_slots[s].data.get()); }

void RecordStore::unpin()
{
    // Unpinning an unpinned store does nothing; only the last unpin frees the kept buffers.
    if (m_pins > 0 && --m_pins == 0)
        m_kept.clear();
}

Slot RecordStore::add(std::string_view bytes, int64_t rank)
{
    // Only takes a slot; callers place it in natural order.
    m_slots.push_back({pack(bytes), rank});
    return Slot(m_slots.size() - 1);
}

Slot RecordStore::appendLoaded(std::string_view bytes, int64_t rank)
{
    const Slot s = add(bytes, rank);
    m_natural.push_back(s);
    return s;
}

Slot RecordStore::append(std::string_view bytes)
{
    // The first record gets RankStep and later ones the last rank plus RankStep, renumbering first
    // when that sum would overflow.
    int64_t rank = RankStep;
    if (!m_natural.empty()) {
        const int64_t last = m_slots[m_natural.back()].rank;
        if (last > INT64_MAX - RankStep)
            renumber();
        rank = m_slots[m_natural.back()].rank + RankStep;
    }
    return appendLoaded(bytes, rank);
}

Slot RecordStore::insertBefore(Slot before, std::string_view bytes)
{
    // An unknown or removed slot makes this an append.
    if (!isLive(before))
        return append(bytes);
    size_t pos = naturalPosition(before);
    int64_t hi = m_slots[before].rank;
    // The lower neighbour is the previous record's rank, or 2·RankStep below the first record.
    // Near INT64_MIN, lo == hi forces a renumber.
    int64_t lo = hi; // no room below the lowest possible rank: renumber
    if (pos > 0)
        lo = m_slots[m_natural[pos - 1]].rank;
    else if (hi >= INT64_MIN + 2 * RankStep)
        lo = hi - 2 * RankStep;
    // Ranks read from a file may lie anywhere in the range: take differences unsigned.
    if (uint64_t(hi) - uint64_t(lo) < 2) {
        renumber();
        hi = m_slots[before].rank;
        // After renumbering, ranks are multiples of RankStep, so the gap is RankStep, or
        // 2·RankStep before the first record.
        lo = pos == 0 ? hi - 2 * RankStep : m_slots[m_natural[pos - 1]].rank;
    }
    // The midpoint is taken in unsigned arithmetic so ranks far apart do not overflow.
    const Slot s = add(bytes, int64_t(uint64_t(lo) + (uint64_t(hi) - uint64_t(lo)) / 2));
    m_natural.insert(m_natural.begin() + std::ptrdiff_t(pos), s);
    return s;
}

void RecordStore::replace(Slot s, std::string_view bytes)
{
    auto packed = pack(bytes);
    if (m_pins > 0)
        m_kept.push_back(std::move(m_slots[s].data));
    m_slots[s].data = std::move(packed);
}

void RecordStore::remove(Slot s)
{
    // Found by binary search on rank, so s must still be live here.
    m_natural.erase(m_natural.begin() + std::ptrdiff_t(naturalPosition(s)));
    if (m_pins > 0)
        m_kept.push_back(std::move(m_slots[s].data));
    m_slots[s].data.reset();
}

void RecordStore::clear()
{
    if (m_pins > 0) {
        for (Record &r : m_slots)
            if (r.data)
                m_kept.push_back(std::move(r.data));
    }
    m_slots.clear();
    m_natural.clear();
    // A fresh generation means bookmarks into the old records never match new ones.
    m_generation = nextGeneration();
}

void RecordStore::swap(RecordStore &other)
{
    m_slots.swap(other.m_slots);
    m_natural.swap(other.m_natural);
    std::swap(m_generation, other.m_generation);
    std::swap(m_renumbers, other.m_renumbers);
    // The records swapped out may still be read by a save that pinned this store.
    if (m_pins > 0) {
        for (Record &r : other.m_slots)
            if (r.data)
                m_kept.push_back(std::move(r.data));
    }
}

size_t RecordStore::naturalPosition(Slot s) const
{
    const int64_t r = m_slots[s].rank;
    // Relies on ranks being unique and ascending along m_natural.
    auto it = std::lower_bound(m_natural.begin(), m_natural.end(), r,
                               [this](Slot a, int64_t rank) { return m_slots[a].rank < rank; });
    return size_t(it - m_natural.begin());
}

void RecordStore::renumber()
{
    ++m_renumbers;
    // For example, three live records get RankStep, 2·RankStep and 3·RankStep; dead slots keep
    // their old ranks.
    int64_t r = 0;
    for (Slot s : m_natural)
        m_slots[s].rank = (r += RankStep);
}

} // namespace qb::db
