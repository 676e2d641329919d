#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <chrono>
#include <exception>
#include <functional>

namespace qb::bench {

// Times one call with the steady clock, in seconds.
template <typename F>
double timed(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds per iteration of the baselines measured so far in this process, by name
// ("load/contacts/1000000"), so the engine's figure can be shown as a multiple of it.
void rememberBaseline(const QString &key, double secondsPerIteration);
// Sets the counter `name` to secondsPerIteration / baseline when the baseline ran.
void compareWithBaseline(benchmark::State &state, const QString &key, double secondsPerIteration,
                         const char *name = "x_sqlite");

// Registers a benchmark whose body may raise: the error ends that benchmark with its message.
benchmark::internal::Benchmark *registerBenchmark(const QString &name,
                                                  std::function<void(benchmark::State &)> body);

// A record count scaled by $QB_BENCH_SCALE (for example 0.01 for a quick trial run); the
// benchmark names carry the scaled count.
qint64 scaled(qint64 count);

// Runs the registered benchmarks with the usual command line; the shared main of the programs.
int runBenchmarks(int argc, char **argv, const std::function<void()> &registerAll);

} // namespace qb::bench
