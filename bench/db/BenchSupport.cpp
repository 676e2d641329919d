/*
 * Provides shared benchmark plumbing: a process-wide map of baseline timings for engine benchmarks
 * to compare against, a wrapper that turns a thrown error into a skipped benchmark, record-count
 * scaling from QB_BENCH_SCALE, and the common main.
 */
#include "bench/db/BenchSupport.h"

#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QHash>

namespace qb::bench {

namespace {

QHash<QString, double> &baselines()
{
    static QHash<QString, double> map;
    return map;
}

} // namespace

void rememberBaseline(const QString &key, double secondsPerIteration)
{
    baselines().insert(key, secondsPerIteration);
}

void compareWithBaseline(benchmark::State &state, const QString &key, double secondsPerIteration, const char *name)
{
    const auto it = baselines().constFind(key);
    // No counter is set when the baseline has not run or timed as zero, so there is never a
    // division by zero. For example, 0.5 s against a 0.2 s baseline gives 2.5.
    if (it != baselines().constEnd() && *it > 0)
        state.counters[name] = secondsPerIteration / *it;
}

benchmark::internal::Benchmark *registerBenchmark(const QString &name, std::function<void(benchmark::State &)> body)
{
    return benchmark::RegisterBenchmark(name.toStdString().c_str(), [body](benchmark::State &state) {
        try {
            body(state);
        } catch (const DbError &e) {
            state.SkipWithError(e.what());
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
        }
    });
}

qint64 scaled(qint64 count)
{
    bool ok = false;
    const double scale = qEnvironmentVariable("QB_BENCH_SCALE").toDouble(&ok);
    // An unset, unparsable or non-positive scale leaves count unchanged. Otherwise the result is
    // floored at 1000, so 50000 at 0.01 gives 1000, not 500.
    return ok && scale > 0 ? qMax<qint64>(1000, qint64(double(count) * scale)) : count;
}

int runBenchmarks(int argc, char **argv, const std::function<void()> &registerAll)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Created after Initialize has taken its own flags out of argc and argv, and kept alive while
    // the benchmarks run.
    QCoreApplication app(argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qb::bench
