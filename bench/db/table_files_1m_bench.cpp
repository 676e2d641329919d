// Load, save and memory of the large tables at a million records, against bare SQLite.
#include "bench/db/BenchSupport.h"
#include "bench/db/FileBenchmarks.h"

using namespace qb::bench;

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        for (TableKind kind : {TableKind::Contacts, TableKind::Schedule, TableKind::Mail})
            registerFileBenchmarks(kind, scaled(1'000'000), 2);
    });
}
