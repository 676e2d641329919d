#pragma once

#include "platform/db/FieldDef.h"

#include <QVariantList>

namespace qb::bench {

// What a record holds, counted without any container overhead: the UTF-8 bytes of its strings,
// the bytes of its blobs, 4 bytes per integer, date or time (the ID included), 2 per small
// integer, 1 per boolean; empty values count nothing. The yardstick for the table's memory use.
qint64 payloadBytes(const TableSchema &schema, const QVariantList &record);

} // namespace qb::bench
