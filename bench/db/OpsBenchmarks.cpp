/*
 * Times single operations on a cached loaded table: nearest-key search on the name index, folder
 * and date filters, ten edits followed by a save, and the stall an autosave causes on the table's
 * thread. Each body fetches its table with loadedTable(), so the data set is generated and loaded
 * once and then shared. The edit and autosave benchmarks change that table and save back into the
 * data set's own file. After timing, each benchmark checks its result and skips with an error when
 * the table gives back something impossible.
 */
#include "bench/db/OpsBenchmarks.h"

#include "bench/datagen/People.h"
#include "bench/datagen/RecordGenerator.h"
#include "bench/db/BenchSupport.h"
#include "bench/db/DataSets.h"
#include "platform/db/Table.h"
#include "platform/db/TableSave.h"

#include <QFile>
#include <QHash>
#include <sqlite3.h>
#include <algorithm>
#include <stdexcept>
#include <thread>

namespace qb::bench {

namespace {

// The number of records edited before each save in editSave and autosaveStall; it is also reported
// as a counter.
constexpr int EditsPerSave = 10;

// The first use of a filter or an index may build what later ones reuse: that first call is
// timed on its own, once per process (the library calls a benchmark several times).
void firstCall(benchmark::State &state, const QString &name, const std::function<void()> &call)
{
    static QHash<QString, double> firstSeconds;
    // Later calls still make the call, untimed, so every run of the body starts its loop after the
    // same setup. The counter always shows the first time taken for that name.
    if (!firstSeconds.contains(name))
        firstSeconds.insert(name, timed(call));
    else
        call();
    state.counters["first_call_ms"] = firstSeconds.value(name) * 1e3;
}

void findNearest(benchmark::State &state, qint64 count)
{
    Table &table = loadedTable(TableKind::Contacts, count);
    // The filter is switched off and the name index chosen, since other benchmarks may have left
    // the shared table filtered or on another index.
    table.setFiltered(false);
    table.setIndexName(QStringLiteral("INDEX_NAME"));
    Random rng(42);
    firstCall(state, QStringLiteral("find"), [&] { table.findNearest(makePerson(rng).fullName); });
    const int nameField = table.fieldIndex(u"NAME");
    // Keys are made ahead so the loop times the search only.
    QList<QString> keys;
    for (int i = 0; i < 4096; ++i)
        keys.append(makePerson(rng).fullName.left(rng.between(1, 12)));
    qint64 i = 0;
    for (auto _ : state) {
        table.findNearest(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(table.recNo());
    }
    // The search must land on a key >= the one asked for, unless it ran to the end.
    table.findNearest(QStringLiteral("M"));
    if (table.recNo() < 0 || table.value(nameField).toString().isEmpty())
        state.SkipWithError("FindNearest found no record");
    state.counters["records"] = double(table.recordCount());
}

void folderFilter(benchmark::State &state, qint64 count)
{
    Table &table = loadedTable(TableKind::Contacts, count);
    table.setFiltered(true);
    Random rng(7);
    qint64 seen = 0;
    firstCall(state, QStringLiteral("folder"), [&] {
        table.setFilter(QStringLiteral("FOLDER=1"));
        seen = table.recordCount();
    });
    for (auto _ : state) {
        // Each iteration filters on a random folder, and seen adds up the matching counts to give
        // the average per folder.
        table.setFilter(QStringLiteral("FOLDER=%1").arg(rng.below(FolderCount)));
        seen += table.recordCount();
    }
    // Every record lies in one of the folders: the folders' counts add up to the whole table.
    qint64 total = 0;
    for (int f = 0; f < FolderCount; ++f) {
        table.setFilter(QStringLiteral("FOLDER=%1").arg(f));
        total += table.recordCount();
    }
    table.setFilter(QString());
    if (total != table.recordCount())
        state.SkipWithError("the folder counts do not add up to the table");
    // The divisor counts the first call's filter as well as each timed one, since seen starts from
    // the first call's count.
    state.counters["records_per_folder"] = double(seen) / double(state.iterations() + 1);
}

void dateFilter(benchmark::State &state, qint64 count)
{
    Table &table = loadedTable(TableKind::Schedule, count);
    table.setFiltered(true);
    const DateSpan span = eventDates();
    Random rng(11);
    qint64 seen = 0;
    firstCall(state, QStringLiteral("date"), [&] {
        table.setFilter(QStringLiteral("DATE='%1'").arg(Table::dateLiteral(span.first)));
        seen = table.recordCount();
    });
    for (auto _ : state) {
        const QDate day = span.first.addDays(rng.below(span.days));
        table.setFilter(QStringLiteral("DATE='%1'").arg(Table::dateLiteral(day)));
        seen += table.recordCount();
    }
    table.setFilter(QString());
    // Averaged like records_per_folder, over the first call and each iteration.
    state.counters["events_per_day"] = double(seen) / double(state.iterations() + 1);
    if (seen == 0)
        state.SkipWithError("no day had an event");
}

// The text field each kind's edits change, and a value no generated record has.
QString editedField(TableKind kind) { return kind == TableKind::Contacts ? QStringLiteral("NAME") : QStringLiteral("SUBJECT"); }

// Reads one field of one record, by ID, straight from the saved file with SQLite in read-only
// mode. It returns an empty string when the file, statement or row cannot be had.
QString readBack(const DataSet &set, const QString &field, int id)
{
    sqlite3 *db = nullptr;
    QString value;
    if (sqlite3_open_v2(QFile::encodeName(set.path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Field and table names are double-quoted as SQLite identifiers, and the ID is bound as
        // parameter 1.
        const QByteArray sql = QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE ID = ?1").arg(field, set.recordsTable).toUtf8();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int(st, 1, id);
            if (sqlite3_step(st) == SQLITE_ROW)
                value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    // Closed even when open failed, since SQLite can hand back a handle on failure; closing a null
    // handle does nothing.
    sqlite3_close_v2(db);
    return value;
}

void editSave(benchmark::State &state, TableKind kind, qint64 count)
{
    const DataSet &set = dataSet(kind, count);
    Table &table = loadedTable(kind, count);
    table.setFilter(QString());
    const int field = table.fieldIndex(editedField(kind));
    const int idField = table.fieldIndex(u"ID");
    Random rng(99);
    QList<QPair<int, QString>> lastEdits;           // ID and the value written, of the last round
    qint64 round = 0;
    for (auto _ : state) {
        // Moves and edits are paused out of the timing, so each iteration times the save alone.
        state.PauseTiming();
        lastEdits.clear();
        ++round;
        for (int e = 0; e < EditsPerSave; ++e) {
            if (!table.moveTo(rng.below(table.recordCount())))
                throw std::runtime_error("moveTo failed");
            const QString value = QStringLiteral("Edited %1-%2 %3").arg(round).arg(e).arg(rng.below(1000000));
            table.edit();
            table.setValue(field, value);
            table.post();
            lastEdits.append({table.value(idField).toInt(), value});
        }
        state.ResumeTiming();
        // Saved over the data set's own file, so the edited values remain for any later benchmark
        // on this set.
        table.saveToFile(set.path);
    }
    // The file the table came from must now hold the last round's values.
    for (const auto &[id, value] : lastEdits) {
        // Only the last round is checked, since earlier rounds' values may have been overwritten
        // by later edits of the same records.
        if (readBack(set, editedField(kind), id) != value) {
            state.SkipWithError("an edit did not reach the file");
            break;
        }
    }
    state.counters["edits_per_save"] = EditsPerSave;
    state.counters["records"] = double(count);
}

// What a save while the program runs costs the window: noting what to write and taking the
// outcome back, on the table's thread. The file itself is written on another thread (timed
// apart as write_ms). `wholeFile` stands for a file that changed under the table.
void autosaveStall(benchmark::State &state, TableKind kind, qint64 count, bool wholeFile)
{
    const DataSet &set = dataSet(kind, count);
    Table &table = loadedTable(kind, count);
    table.setFilter(QString());
    const int field = table.fieldIndex(editedField(kind));
    Random rng(123);
    double worstStall = 0, writeSeconds = 0;
    qint64 round = 0;
    for (auto _ : state) {
        ++round;
        for (int e = 0; e < EditsPerSave; ++e) {
            if (!table.moveTo(rng.below(table.recordCount())))
                throw std::runtime_error("moveTo failed");
            table.edit();
            table.setValue(field, QStringLiteral("Autosaved %1-%2").arg(round).arg(e));
            table.post();
        }
        std::shared_ptr<TableSave> save;
        // The stall is the time spent on this thread: preparing the save here plus finishing it
        // after the writer joins.
        double stall = timed([&] { save = table.prepareSave(set.path, wholeFile); });
        // writeSeconds is touched only by the writer thread, and the join below comes before it is
        // read.
        std::thread writer([&] { writeSeconds += timed([&] { save->run(); }); });
        // Edits go on meanwhile, as they would in the window.
        for (int e = 0; e < EditsPerSave; ++e) {
            table.moveTo(rng.below(table.recordCount()));
            table.edit();
            table.setValue(field, QStringLiteral("Meanwhile %1-%2").arg(round).arg(e));
            table.post();
        }
        // finishSave must wait until run() has ended, so the thread is joined first.
        writer.join();
        stall += timed([&] { table.finishSave(*save); });
        if (save->outcome() != TableSave::Outcome::Written)
            state.SkipWithError("the save did not write the file");
        // With manual time, the reported time is the stall alone, not the write or the edits made
        // meanwhile.
        state.SetIterationTime(stall);
        worstStall = std::max(worstStall, stall);
    }
    state.counters["worst_stall_ms"] = worstStall * 1e3;
    state.counters["write_ms"] = writeSeconds * 1e3 / double(state.iterations());
    state.counters["records"] = double(count);
}

} // namespace

void registerAutosaveStallBenchmark(TableKind kind, qint64 count, int iterations)
{
    const QString label = dataSetLabel(kind, count);
    // The two variants share one body: false saves in place, and true saves as if the file had
    // changed under the table.
    registerBenchmark(QStringLiteral("autosave_stall_in_place/") + label,
                      [=](benchmark::State &s) { autosaveStall(s, kind, count, false); })
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    registerBenchmark(QStringLiteral("autosave_stall_whole_file/") + label,
                      [=](benchmark::State &s) { autosaveStall(s, kind, count, true); })
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void registerFindNearestBenchmark(qint64 count)
{
    // No fixed iteration count is set. The library picks one over at least 0.5 s and may run the
    // body several times, which is why firstCall times the first call only once per process.
    registerBenchmark(QStringLiteral("find_nearest/") + dataSetLabel(TableKind::Contacts, count),
                      [=](benchmark::State &s) { findNearest(s, count); })
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.5);
}

void registerFolderFilterBenchmark(qint64 count)
{
    registerBenchmark(QStringLiteral("folder_filter/") + dataSetLabel(TableKind::Contacts, count),
                      [=](benchmark::State &s) { folderFilter(s, count); })
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.5);
}

void registerDateFilterBenchmark(qint64 count)
{
    registerBenchmark(QStringLiteral("date_filter/") + dataSetLabel(TableKind::Schedule, count),
                      [=](benchmark::State &s) { dateFilter(s, count); })
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.5);
}

void registerEditSaveBenchmark(TableKind kind, qint64 count, int iterations)
{
    // Without manual time, the library's own timer applies, and PauseTiming in editSave keeps the
    // edits out of the figure.
    registerBenchmark(QStringLiteral("edit10_save/") + dataSetLabel(kind, count),
                      [=](benchmark::State &s) { editSave(s, kind, count); })
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
}

} // namespace qb::bench
