// Switching the calendar window's day on a schedule of a million events, through the window's
// own path: the month calendar, the day filter of both tables, the grids and the enabling.
#include "bench/datagen/RecordGenerator.h"
#include "bench/datagen/TableFiller.h"
#include "calendar/CalendarForm.h"
#include "calendar/CalendarModule.h"
#include "data/DataStore.h"
#include "data/InstallationFolder.h"
#include "shell/ModuleContext.h"
#include "shell/SharedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// The least of a frame a module window needs.
class BenchHost : public qb::ModuleHost {
public:
    QMdiArea *mdiArea() const override { return area.get(); }
    void addModuleWindow(qb::ModuleWindow *) override {}
    void moduleActivated(qb::ModuleWindow &) override {}
    void setStateLine(const QString &) override {}
    bool isShuttingDown() const override { return false; }
    void setOutgoingMessageHandler(OutgoingMessageHandler) override {}
    void startOutgoingMessage(const QString &, const std::optional<QString> &) const override {}
    void setMeetingHandler(MeetingHandler) override {}
    void startMeeting(const QString &) const override {}
    void setDialHandler(DialHandler) override {}
    void startDial(const QString &, const QString &) const override {}

    std::unique_ptr<QMdiArea> area = std::make_unique<QMdiArea>();
};

struct Scene {
    QTemporaryDir dir;
    qb::DataStore data;
    qb::Settings settings;
    QWidget dialogParent;
    std::unique_ptr<qb::SharedDialogs> dialogs;
    BenchHost host;
    qb::ModuleDescription module = qb::calendarModule();
    std::unique_ptr<qb::ModuleContext> context;
    std::unique_ptr<qb::ModuleWindow> window;
};

Scene &scene()
{
    static Scene *s = [] {
        auto *scene = new Scene;
        const QString install = scene->dir.path();
        qb::prepareInstallationFolder(install);
        qb::bench::generateTableFile(qb::bench::TableKind::Schedule, 1'000'000, 7,
                                     qb::DataStore::filePath(install, qb::DataStore::Schedule));
        scene->settings.path = install;
        scene->module.tableRules(scene->data);
        scene->data.loadAll(install);
        scene->dialogs = std::make_unique<qb::SharedDialogs>(&scene->dialogParent);
        scene->context = std::make_unique<qb::ModuleContext>(scene->module, scene->data, scene->settings,
                                                             *scene->dialogs, scene->host);
        scene->window.reset(scene->module.createWindow(*scene->context));
        return scene;
    }();
    return *s;
}

void BM_CalendarSwitchDay(benchmark::State &state)
{
    Scene &s = scene();
    auto &window = static_cast<qb::TCalendarForm &>(*s.window);
    const qb::bench::DateSpan span = qb::bench::eventDates();
    const QDate a = span.first.addDays(span.days / 2);
    const QDate b = a.addDays(1);
    bool flip = false;
    qint64 shown = 0;
    for (auto _ : state) {
        window.selectDay(flip ? a : b);
        flip = !flip;
        shown += s.data.scheduleTable().recordCount();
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
