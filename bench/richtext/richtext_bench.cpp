// RTF reading and writing throughput on a generated document of about 5 MB of RTF.
#include "bench/richtext/RichDocumentGenerator.h"

#include "platform/richtext/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// This is only the target handed to the generator; the counters use the actual size of the written
// RTF.
constexpr qint64 kTargetBytes = 5 * 1024 * 1024;

// Generated once: the read benchmark parses `rtf`, while the write benchmark serialises `document`
// again.
struct Sample {
    QTextDocument document;
    QByteArray rtf;
    Sample()
    {
        qb::bench::generateRichDocument(document, kTargetBytes);
        rtf = qb::rtf::write(document);
    }
};

const Sample &sample()
{
    // Built on the first call, which each benchmark makes before its timed loop, so generating the
    // document is never timed.
    static const Sample s;
    return s;
}

void setCounters(benchmark::State &state, qint64 bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    // Decimal megabytes per iteration turned into a rate over real time; rtf_MB reports the size
    // itself.
    state.counters["MB_per_s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rtf_MB"] = double(bytes) / 1e6;
}

void BM_ReadRtf(benchmark::State &state)
{
    const QByteArray &rtf = sample().rtf;
    for (auto _ : state) {
        // Freeing the document is timed too: a reader pays for it on every load.
        QTextDocument document;
        // Each iteration parses into a new, empty document.
        benchmark::DoNotOptimize(qb::rtf::read(rtf, document));
    }
    setCounters(state, rtf.size());
}

void BM_WriteRtf(benchmark::State &state)
{
    const QTextDocument &document = sample().document;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray rtf = qb::rtf::write(document);
        // Every iteration writes the same document, so the last size stands for all of them.
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    setCounters(state, bytes);
}

BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform only when none is set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts and pictures need the GUI application
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
