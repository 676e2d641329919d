// Index search, filter switching and saving after a few edits on tables of a million records.
#include "bench/db/BenchSupport.h"
#include "bench/db/OpsBenchmarks.h"

using namespace qb::bench;

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        const qint64 Million = scaled(1'000'000);
        registerFindNearestBenchmark(Million);
        registerFolderFilterBenchmark(Million);
        registerEditSaveBenchmark(TableKind::Contacts, Million, 5);
        registerAutosaveStallBenchmark(TableKind::Contacts, Million, 5);
        registerDateFilterBenchmark(Million);
        registerEditSaveBenchmark(TableKind::Schedule, Million, 5);
    });
}
