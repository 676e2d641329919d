// Load, save and memory of every table at 100,000 records, against bare SQLite on the same files.
#include "bench/db/BenchSupport.h"
#include "bench/db/FileBenchmarks.h"

using namespace qb::bench;

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        for (TableKind kind : AllTableKinds)
            registerFileBenchmarks(kind, scaled(100'000), 3);
    });
}
