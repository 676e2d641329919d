// Index search, filter switching and saving after a few edits on tables of a million records.
#include "bench/db/BenchSupport.h"
#include "bench/db/OpsBenchmarks.h"

using namespace qb::bench;

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        constexpr qint64 Million = 1'000'000;
        registerFindNearestBenchmark(Million);
        registerFolderFilterBenchmark(Million);
        registerEditSaveBenchmark(TableKind::Contacts, Million, 5);
        registerDateFilterBenchmark(Million);
        registerEditSaveBenchmark(TableKind::Schedule, Million, 5);
    });
}
