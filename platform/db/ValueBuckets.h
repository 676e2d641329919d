#pragma once

#include "platform/db/RecordLayout.h"
#include "platform/db/RecordStore.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace qb::db {

// For one field: every stored value and the records holding it, in natural order. Built on the
// first filter on the field and kept up to date on edits, so switching a filter costs the size of
// its result, not of the table. Empty fields are in no bucket.
class ValueBuckets {
public:
    ValueBuckets(const RecordLayout &layout, const RecordStore &store, int field);

    int field() const { return m_field; }
    const std::vector<Slot> &slotsWith(const std::string &payload) const;
    // Both read the record's current bytes: remove before changing them, add after.
    void add(Slot s);
    void remove(Slot s);

private:
    const RecordLayout *m_layout;
    const RecordStore *m_store;
    int m_field;
    std::unordered_map<std::string, std::vector<Slot>> m_map;
};

} // namespace qb::db
