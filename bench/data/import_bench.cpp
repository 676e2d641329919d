// Importing 100,000 generated contacts from another installation's file: into a bare table
// ("bare"), and into a table shown as the Contacts window shows it — sorted by name, filtered
// to the import's folder, in a grid — with the grid's data source paused during the copy as
// "Add data" does ("grid_paused"), and left running ("grid", on a tenth of the records: it
// re-reads its rows on every post).
#include "bench/datagen/TableFiller.h"
#include "data/DataStore.h"
#include "data/InstallationFolder.h"
#include "data/TableImport.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DataSource.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using qb::DataStore;

enum class Shown { Bare, GridPaused, Grid };

// The source folders: generated once per record count.
QString sourceFolder(qint64 count)
{
    static QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/%1").arg(count);
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        qb::bench::generateTableFile(qb::bench::TableKind::Contacts, count, 1,
                                     folder + QLatin1Char('/') + DataStore::fileName(DataStore::Contacts));
    }
    return folder;
}

void importContacts(benchmark::State &state, Shown shown)
{
    const qint64 count = state.range(0);
    const QString folder = sourceFolder(count);
    qint64 imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<DataStore>();
        qb::Table &contacts = store->contactsTable();
        contacts.setIndexName(contacts.schema().defaultIndex);
        std::unique_ptr<qb::DataSource> source;
        std::unique_ptr<qb::DBGrid> grid;
        if (shown != Shown::Bare) {
            store->setFolderAnswer(DataStore::Contacts, [] { return std::optional<int>(1); });
            contacts.setFilter(QStringLiteral("FOLDER=1"));
            source = std::make_unique<qb::DataSource>(&contacts);
            grid = std::make_unique<qb::DBGrid>();
            grid->setDataSource(source.get());
            grid->resize(600, 400);
            grid->show();
        }
        qb::TableImport::Hooks hooks;
        if (shown == Shown::GridPaused)
            hooks.holdWhileCopying = [&source](DataStore::TableId) {
                return std::make_shared<qb::DataSourcePause>(*source);
            };
        // What the progress dialog costs: a call every few hundred records.
        hooks.progress = [](DataStore::TableId, qint64, qint64) {
            QCoreApplication::processEvents();
            return true;
        };
        qb::TableImport import(*store, hooks);
        state.ResumeTiming();

        imported += import.importTable(DataStore::Contacts, folder).imported;
        if (grid)
            QCoreApplication::processEvents();

        state.PauseTiming();
        grid.reset();
        source.reset();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = benchmark::Counter(double(imported) / double(state.iterations()));
    state.counters["records_per_s"] = benchmark::Counter(double(imported), benchmark::Counter::kIsRate);
}

void BM_ImportContacts_bare(benchmark::State &state) { importContacts(state, Shown::Bare); }
void BM_ImportContacts_grid_paused(benchmark::State &state) { importContacts(state, Shown::GridPaused); }
void BM_ImportContacts_grid(benchmark::State &state) { importContacts(state, Shown::Grid); }

BENCHMARK(BM_ImportContacts_bare)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportContacts_grid_paused)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportContacts_grid)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
