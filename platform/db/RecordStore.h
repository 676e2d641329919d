#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qb::db {

using Slot = uint32_t;
inline constexpr Slot NoSlot = UINT32_MAX;

// The records of one table. A record lives in a slot that is never reused until the whole
// store is replaced, so (generation, slot) names a record for bookmarks. Each record also has a
// rank; natural order is ascending rank (the file keeps ranks as its row keys).
class RecordStore {
public:
    static constexpr int64_t RankStep = int64_t(1) << 20;

    RecordStore();

    uint32_t generation() const { return m_generation; }
    size_t slotCount() const { return m_slots.size(); }
    bool isLive(Slot s) const { return s < m_slots.size() && m_slots[s].data; }
    std::string_view bytes(Slot s) const;
    int64_t rank(Slot s) const { return m_slots[s].rank; }

    // Live slots in natural order.
    const std::vector<Slot> &natural() const { return m_natural; }
    size_t size() const { return m_natural.size(); }

    // Adds a record with the given rank at the end of natural order (loading: ranks ascend).
    Slot appendLoaded(std::string_view bytes, int64_t rank);
    // Adds a record after every other one.
    Slot append(std::string_view bytes);
    // Adds a record just before `before` in natural order.
    Slot insertBefore(Slot before, std::string_view bytes);
    // Counts the times every rank had to change to make room (the file's row keys went stale).
    uint64_t renumberCount() const { return m_renumbers; }
    void replace(Slot s, std::string_view bytes);
    void remove(Slot s);
    // Drops everything and starts a new generation (old slots are gone for good).
    void clear();
    void swap(RecordStore &other);

    size_t naturalPosition(Slot s) const;   // position in natural(); s must be live

    // While a background save reads records through rawRecord(), replaced and removed records
    // are kept instead of freed; the last unpin frees them. Pins are taken and released on the
    // thread that changes the store.
    void pin() { ++m_pins; }
    void unpin();
    bool isPinned() const { return m_pins > 0; }
    // The packed record a slot holds: stays readable while the store is pinned.
    const char *rawRecord(Slot s) const { return m_slots[s].data.get(); }
    static std::string_view unpack(const char *packed);

private:
    struct Record {
        std::unique_ptr<char[]> data; // 4-byte length, then the encoded record
        int64_t rank = 0;
    };
    static std::unique_ptr<char[]> pack(std::string_view bytes);
    Slot add(std::string_view bytes, int64_t rank);
    void renumber();

    std::vector<Record> m_slots;
    std::vector<Slot> m_natural;
    uint32_t m_generation;
    uint64_t m_renumbers = 0;
    int m_pins = 0;
    std::vector<std::unique_ptr<char[]>> m_kept;   // freed records a save may still read
};

} // namespace qb::db
