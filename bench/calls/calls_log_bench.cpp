// Switching the calls window's day, and listing the calls of one abonent or one number, on a
// log of 100,000 calls, through the window's own path: the month calendar, the day filter, the
// grid and the notes following their source, the enabling; for the statistics the exact filter,
// the dialog with its grid, and the day's filter and current call put back.
#include "bench/datagen/RecordGenerator.h"
#include "bench/datagen/TableFiller.h"
#include "calls/CallsForm.h"
#include "calls/CallsModule.h"
#include "data/DataStore.h"
#include "data/InstallationFolder.h"
#include "shell/SelectedDay.h"
#include "shell/StandaloneModule.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int LogSize = 100'000;

// A temporary installation folder with the generated table, and the window on its own.
struct Scene {
    QTemporaryDir dir;
    std::unique_ptr<qb::StandaloneModule> module;
};

Scene &scene()
{
    static Scene *s = [] {
        auto *scene = new Scene;
        const QString install = scene->dir.path();
        qb::prepareInstallationFolder(install);
        qb::bench::generateTableFile(qb::bench::TableKind::Calls, LogSize, 11,
                                     qb::DataStore::filePath(install, qb::DataStore::Calls));
        scene->module = std::make_unique<qb::StandaloneModule>(qb::callsModule(), install);
        return scene;
    }();
    return *s;
}

qb::TCallsForm &window()
{
    return static_cast<qb::TCallsForm &>(scene().module->window());
}

// Two neighbouring days in the middle of the generated span.
std::pair<QDate, QDate> twoDays()
{
    const qb::bench::DateSpan span = qb::bench::eventDates();
    const QDate a = span.first.addDays(span.days / 2);
    return {a, a.addDays(1)};
}

void BM_CallsSwitchDay(benchmark::State &state)
{
    qb::TCallsForm &w = window();
    const auto [a, b] = twoDays();
    bool flip = false;
    qint64 shown = 0;
    for (auto _ : state) {
        w.selectDay(flip ? a : b);
        flip = !flip;
        shown += w.table().recordCount();
    }
    state.counters["calls_per_day"] = benchmark::Counter(double(shown) / double(state.iterations()));
}
BENCHMARK(BM_CallsSwitchDay)->Unit(benchmark::kMicrosecond);

// The statistics of each call of a day in turn; the dialog is shown and closed at once.
void statistics(benchmark::State &state, qb::CallField field)
{
    qb::TCallsForm &w = window();
    w.selectDay(twoDays().first);
    qb::Table &t = w.table();
    const int day = t.recordCount();
    if (day == 0) {
        state.SkipWithError("no calls on the day");
        return;
    }
    qint64 listed = 0;
    w.setDialogRunner([&listed, &t](QDialog &) {
        listed += t.recordCount();
        return int(QDialog::Accepted);
    });
    int row = 0;
    for (auto _ : state) {
        t.moveTo(row);
        row = (row + 1) % day;
        w.showStatistics(field);
    }
    w.setDialogRunner({});
    if (t.filter() != qb::dayFilter(twoDays().first))
        state.SkipWithError("the day's filter did not come back");
    state.counters["calls_listed"] = benchmark::Counter(double(listed) / double(state.iterations()));
}

void BM_CallsStatisticsByAbonent(benchmark::State &state)
{
    statistics(state, qb::CallField::Abonent);
}
BENCHMARK(BM_CallsStatisticsByAbonent)->Unit(benchmark::kMicrosecond);

void BM_CallsStatisticsByNumber(benchmark::State &state)
{
    statistics(state, qb::CallField::Number);
}
BENCHMARK(BM_CallsStatisticsByNumber)->Unit(benchmark::kMicrosecond);

// Baseline: the same two filter switches on a bare table holding the same log, without a window
// or a dialog.
void BM_CallsStatisticsFilterOnly(benchmark::State &state)
{
    qb::Table t(qb::DataStore::schema(qb::DataStore::Calls));
    t.loadFromFile(qb::DataStore::filePath(scene().dir.path(), qb::DataStore::Calls));
    const QDate day = twoDays().first;
    qb::showDay(t, day);
    const int calls = t.recordCount();
    QStringList abonents;
    for (int row = 0; row < calls; ++row)
        abonents << t.textAt(row, t.fieldIndex(u"AB"));
    int row = 0;
    qint64 listed = 0;
    for (auto _ : state) {
        t.setFilter(qb::statisticsFilter(qb::CallField::Abonent, abonents[row]));
        listed += t.recordCount();
        qb::showDay(t, day);
        row = (row + 1) % calls;
    }
    state.counters["calls_listed"] = benchmark::Counter(double(listed) / double(state.iterations()));
}
BENCHMARK(BM_CallsStatisticsFilterOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
