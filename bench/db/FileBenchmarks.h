#pragma once

#include "bench/datagen/TableKind.h"

namespace qb::bench {

// Registers, for one table at one size and in this order: the bare SQLite scan of the file, the
// engine's load, the engine's memory per record after a load (and after the first look, which
// builds the current index), the bare SQLite INSERT of the same
// rows into a fresh file, the engine's whole save into a fresh file. The engine's figures carry
// their multiple of the baseline ("x_sqlite").
void registerFileBenchmarks(TableKind kind, qint64 count, int iterations);

} // namespace qb::bench
