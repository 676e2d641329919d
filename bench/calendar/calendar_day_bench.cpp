// Switching the calendar window's day on a schedule of a million events, through the window's
// own path: the month calendar, the day filter of both tables, the grids and the enabling.
#include "bench/datagen/RecordGenerator.h"
#include "bench/datagen/TableFiller.h"
#include "calendar/CalendarForm.h"
#include "calendar/CalendarModule.h"
#include "data/DataStore.h"
#include "data/InstallationFolder.h"
#include "shell/StandaloneModule.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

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
        qb::bench::generateTableFile(qb::bench::TableKind::Schedule, 1'000'000, 7,
                                     qb::DataStore::filePath(install, qb::DataStore::Schedule));
        scene->module = std::make_unique<qb::StandaloneModule>(qb::calendarModule(), install);
        return scene;
    }();
    return *s;
}

void BM_CalendarSwitchDay(benchmark::State &state)
{
    Scene &s = scene();
    auto &window = static_cast<qb::TCalendarForm &>(s.module->window());
    const qb::bench::DateSpan span = qb::bench::eventDates();
    const QDate a = span.first.addDays(span.days / 2);
    const QDate b = a.addDays(1);
    bool flip = false;
    qint64 shown = 0;
    for (auto _ : state) {
        window.selectDay(flip ? a : b);
        flip = !flip;
        shown += s.module->data().scheduleTable().recordCount();
    }
    state.counters["events_per_day"] = benchmark::Counter(double(shown) / double(state.iterations()));
}
BENCHMARK(BM_CalendarSwitchDay)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
