/*
 * Times whole-file work on one generated data set. A bare SQLite scan and a bare INSERT give
 * baselines, and the engine's load and save are compared with them through the baseline map under
 * a shared key. Every benchmark here uses manual time, so only the timed call counts, not setup or
 * checks. The memory benchmark leaves its loaded table in the cache, where the save benchmark then
 * finds it.
 */
#include "bench/db/FileBenchmarks.h"

#include "bench/db/BenchSupport.h"
#include "bench/db/DataSets.h"
#include "bench/db/HeapProbe.h"
#include "bench/db/SqliteBaseline.h"
#include "platform/db/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace qb::bench {

namespace {

void setCommonCounters(benchmark::State &state, const DataSet &set)
{
    state.counters["records"] = double(set.count);
    state.counters["file_MB"] = double(QFileInfo(set.path).size()) / 1e6;
}

void sqliteScan(benchmark::State &state, TableKind kind, qint64 count, const QString &key)
{
    const DataSet &set = dataSet(kind, count);
    double seconds = 0;
    ScanResult result;
    for (auto _ : state) {
        // Only the last result is checked, after the loop. The checksum is kept alive so the scan
        // cannot be optimised away.
        const double s = timed([&] { result = scanAllColumns(set.path, set.recordsTable); });
        state.SetIterationTime(s);
        seconds += s;
    }
    if (result.rows != set.count)
        state.SkipWithError("the scan did not see every record");
    benchmark::DoNotOptimize(result.checksum);
    // Stored under the load key as the average time per iteration, for engineLoad to divide by.
    rememberBaseline(key, seconds / double(state.iterations()));
    setCommonCounters(state, set);
}

void engineLoad(benchmark::State &state, TableKind kind, qint64 count, const QString &key)
{
    const DataSet &set = dataSet(kind, count);
    // The cached table from earlier benchmarks is freed so its memory does not add to the loads
    // made here.
    dropLoadedTable();
    double seconds = 0;
    for (auto _ : state) {
        // Each iteration gets a fresh table, destroyed at the end of that iteration, so every load
        // starts empty.
        auto table = std::make_unique<Table>(schemaOf(kind));
        const double s = timed([&] { table->loadFromFile(set.path); });
        state.SetIterationTime(s);
        seconds += s;
        if (table->recordCount() != set.count)
            state.SkipWithError("the load did not bring every record");
    }
    compareWithBaseline(state, key, seconds / double(state.iterations()));
    setCommonCounters(state, set);
}

// Heap growth across one load, against what the records hold.
void engineMemory(benchmark::State &state, TableKind kind, qint64 count)
{
    const DataSet &set = dataSet(kind, count);
    dropLoadedTable();
    double perRecord = 0, perRecordViewed = 0;
    for (auto _ : state) {
        auto table = std::make_unique<Table>(schemaOf(kind));
        const qint64 before = trimmedHeapInUse();
        const double s = timed([&] { table->loadFromFile(set.path); });
        state.SetIterationTime(s);
        const qint64 after = heapInUse();
        // This is the heap gained per record. For example, 300 MB over 1000000 records gives 300.
        perRecord = double(after - before) / double(set.count);
        // What the first look at the table adds: its current index, when it has one.
        if (table->recordCount() != set.count)
            state.SkipWithError("the load did not bring every record");
        perRecordViewed = double(heapInUse() - before) / double(set.count);
        // Kept in the cache so engineSave can reuse it without another load.
        keepLoadedTable(kind, count, std::move(table));
    }
    // x_payload divides heap bytes per record by generated payload bytes per record. For example,
    // 600 heap bytes over a 200-byte payload gives 3.
    const double payload = double(set.generated.payloadBytes) / double(set.count);
    state.counters["bytes_per_rec"] = perRecord;
    state.counters["payload_per_rec"] = payload;
    state.counters["x_payload"] = perRecord / payload;
    state.counters["x_payload_viewed"] = perRecordViewed / payload;
    state.counters["records"] = double(set.count);
}

void sqliteInsert(benchmark::State &state, TableKind kind, qint64 count, const QString &key)
{
    const DataSet &set = dataSet(kind, count);
    const QString target = QDir(scratchDir()).filePath(QStringLiteral("sqlite-copy.dat"));
    double seconds = 0;
    {
        // The rows are read before the loop and freed at the end of this block, before the
        // baseline is stored.
        const RowImage rows = RowImage::read(set.path, set.recordsTable);
        for (auto _ : state) {
            // Removed outside the timing each round, so every INSERT writes into a fresh file.
            QFile::remove(target);
            const double s = timed([&] { rows.writeTo(target); });
            state.SetIterationTime(s);
            seconds += s;
        }
    }
    QFile::remove(target);
    rememberBaseline(key, seconds / double(state.iterations()));
    setCommonCounters(state, set);
}

void engineSave(benchmark::State &state, TableKind kind, qint64 count, const QString &key)
{
    const DataSet &set = dataSet(kind, count);
    Table &table = loadedTable(kind, count);
    const QString target = QDir(scratchDir()).filePath(QStringLiteral("engine-copy.dat"));
    double seconds = 0;
    for (auto _ : state) {
        QFile::remove(target);                     // a fresh file: a whole save, never a partial one
        const double s = timed([&] { table.saveToFile(target); });
        state.SetIterationTime(s);
        seconds += s;
    }
    if (QFileInfo(target).size() < QFileInfo(set.path).size() / 2)
        state.SkipWithError("the saved file is far smaller than the loaded one");
    QFile::remove(target);
    compareWithBaseline(state, key, seconds / double(state.iterations()));
    setCommonCounters(state, set);
}

} // namespace

void registerFileBenchmarks(TableKind kind, qint64 count, int iterations)
{
    const QString label = dataSetLabel(kind, count);
    const QString loadKey = QStringLiteral("load/") + label;
    const QString saveKey = QStringLiteral("save/") + label;
    // This lambda is used only within this function, so it captures by reference. The benchmark
    // bodies below capture by value because they run after this function returns.
    auto configure = [&](benchmark::internal::Benchmark *b, int n) {
        b->Iterations(n)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    // Each baseline is registered before the engine benchmark that uses its key. They run in
    // registration order, and compareWithBaseline skips a baseline not yet stored.
    configure(registerBenchmark(QStringLiteral("sqlite_scan/") + label,
                                [=](benchmark::State &s) { sqliteScan(s, kind, count, loadKey); }),
              iterations);
    configure(registerBenchmark(QStringLiteral("load/") + label,
                                [=](benchmark::State &s) { engineLoad(s, kind, count, loadKey); }),
              iterations);
    // Runs one iteration only, since each pass keeps its table and the heap figures come from the
    // last pass.
    configure(registerBenchmark(QStringLiteral("memory/") + label,
                                [=](benchmark::State &s) { engineMemory(s, kind, count); }),
              1);
    configure(registerBenchmark(QStringLiteral("sqlite_insert/") + label,
                                [=](benchmark::State &s) { sqliteInsert(s, kind, count, saveKey); }),
              iterations);
    configure(registerBenchmark(QStringLiteral("save/") + label,
                                [=](benchmark::State &s) { engineSave(s, kind, count, saveKey); }),
              iterations);
}

} // namespace qb::bench
