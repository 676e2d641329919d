/*
 * Reads glibc's mallinfo2 heap counters, optionally after malloc_trim has returned free pages.
 */
#include "bench/db/HeapProbe.h"

#include <malloc.h>

namespace qb::bench {

qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

qint64 trimmedHeapInUse()
{
    malloc_trim(0);
    return heapInUse();
}

} // namespace qb::bench
