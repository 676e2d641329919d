#pragma once

#include <QtGlobal>

namespace qb::bench {

// Bytes the C heap has handed out and not taken back (small blocks and mmapped large ones).
qint64 heapInUse();
// Gives free heap pages back to the system first, so that a following difference counts only
// what was allocated in between.
qint64 trimmedHeapInUse();

} // namespace qb::bench
