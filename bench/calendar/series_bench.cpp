// Generating a recurring series of 36,500 daily copies (a century) in each calendar table, and
// deleting it again: on the bare tables ("bare"), with the table shown in a grid as the Calendar
// window shows it ("grid": every append and post resets the grid's rows), and with that grid's
// data source switched off for the call ("grid_off"), which the window can do.
#include "calendar/CalendarRules.h"
#include "calendar/Recurrence.h"
#include "data/DataStore.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DataSource.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using qb::DataStore;

constexpr int CenturyDays = 36'500;
const QDate Start(2000, 1, 3);

// A note of a few hundred bytes, as events with notes carry.
QByteArray sampleNotes()
{
    QByteArray rtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    for (int i = 0; i < 12; ++i)
        rtf += "Agenda item with a few words of text, \\b bold\\b0  and plain.\\par ";
    return rtf + '}';
}

enum class Shown { Bare, Grid, GridOff };

// Both calendar tables filtered to the start day, one event on it, optionally shown in a grid.
struct Calendar {
    explicit Calendar(DataStore::TableId id, Shown shown) : tableId(id), shown(shown)
    {
        rules.setSelectedDay(Start);
        for (DataStore::TableId t : {DataStore::ToDo, DataStore::Schedule})
            store.table(t).setFilter(QStringLiteral("DATE='%1'").arg(qb::Table::dateLiteral(Start)));
        qb::Table &t = table();
        t.append();
        t.setValue(u"SUBJECT", QStringLiteral("Daily stand-up"));
        t.setValue(u"NOTES", sampleNotes());
        t.setValue(u"PRIORITY", 3);
        if (t.fieldIndex(u"TIME") >= 0)
            t.setValue(u"TIME", QTime(9, 15));
        t.post();
        if (shown != Shown::Bare) {
            source = std::make_unique<qb::DataSource>(&t);
            grid = std::make_unique<qb::DBGrid>();
            grid->setDataSource(source.get());
            grid->resize(500, 300);
            grid->show();
        }
    }
    qb::Table &table() { return store.table(tableId); }

    // Runs a series operation as the window would: with the grid's source off when asked to.
    template <class Call>
    int run(Call call)
    {
        if (shown == Shown::GridOff)
            source->setEnabled(false);
        const int result = call();
        if (shown == Shown::GridOff)
            source->setEnabled(true);
        return result;
    }

    DataStore store;
    qb::CalendarRules &rules = qb::CalendarRules::addTo(store);
    DataStore::TableId tableId;
    Shown shown;
    std::unique_ptr<qb::DataSource> source;
    std::unique_ptr<qb::DBGrid> grid;
};

void generate(benchmark::State &state, DataStore::TableId id, Shown shown)
{
    int copies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto calendar = std::make_unique<Calendar>(id, shown);
        state.ResumeTiming();
        copies = calendar->run(
            [&] { return qb::generateSeries(calendar->table(), Start, {1, Start.addDays(CenturyDays)}, calendar->rules); });
        state.PauseTiming();
        calendar.reset();
        state.ResumeTiming();
    }
    if (copies != CenturyDays)
        state.SkipWithError("wrong number of copies");
    state.counters["copies"] = copies;
    state.counters["copies_per_s"] = benchmark::Counter(double(copies), benchmark::Counter::kIsIterationInvariantRate);
}

void remove(benchmark::State &state, DataStore::TableId id, Shown shown)
{
    int deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto calendar = std::make_unique<Calendar>(id, shown);
        qb::Table &t = calendar->table();
        const QVariant source = t.value(u"ID");
        qb::generateSeries(t, Start, {1, Start.addDays(CenturyDays)}, calendar->rules);
        state.ResumeTiming();
        deleted = calendar->run([&] { return qb::deleteSeries(t, source); });
        state.PauseTiming();
        calendar.reset();
        state.ResumeTiming();
    }
    if (deleted != CenturyDays + 1)
        state.SkipWithError("wrong number of deletions");
    state.counters["deleted"] = deleted;
}

void registerAll()
{
    for (const auto &[id, name] : {std::pair{DataStore::ToDo, "todo"}, std::pair{DataStore::Schedule, "schedule"}}) {
        for (const auto &[shown, where] : {std::pair{Shown::Bare, "/bare"}, std::pair{Shown::Grid, "/grid"},
                                           std::pair{Shown::GridOff, "/grid_off"}}) {
            benchmark::RegisterBenchmark(("generate_century/" + std::string(name) + where).c_str(),
                                         [id = id, shown = shown](benchmark::State &s) { generate(s, id, shown); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
            benchmark::RegisterBenchmark(("delete_century/" + std::string(name) + where).c_str(),
                                         [id = id, shown = shown](benchmark::State &s) { remove(s, id, shown); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the grid variant shows a widget
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
