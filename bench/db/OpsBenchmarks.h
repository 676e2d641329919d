#pragma once

#include "bench/datagen/TableKind.h"

namespace qb::bench {

// Work on a loaded table, each measured per call:
// the current index's FindNearest with random names (contacts),
void registerFindNearestBenchmark(qint64 count);
// switching the folder filter to another folder and counting (contacts),
void registerFolderFilterBenchmark(qint64 count);
// switching the day filter to another day and counting (schedule),
void registerDateFilterBenchmark(qint64 count);
// saving to the file the table was loaded from after ten edits of different records.
void registerEditSaveBenchmark(TableKind kind, qint64 count, int iterations);
// the window's share of a save while the program runs, after ten edits: in place, and whole.
void registerAutosaveStallBenchmark(TableKind kind, qint64 count, int iterations);

} // namespace qb::bench
