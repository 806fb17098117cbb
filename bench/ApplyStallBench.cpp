// How long the event loop stalls while Apply uploads to a virtual mouse and pad with the
// protocol's real waits: the longest gap between two ticks of a 10 ms timer. Goal: <= 50 ms.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "BenchMain.h"
#include "BenchWindow.h"

static void BM_ApplyEventLoopStall(benchmark::State& state)
{
    for (auto _ : state) {
        brevak::bench::BenchWindow w(true);
        w.window->RunStartup();
        QEventLoop loop;
        QObject::connect(w.window.get(), &brevak::CMouseConfigurationDlg::applyFinished, &loop,
                         &QEventLoop::quit);
        QElapsedTimer since;
        qint64 longestGapMs = 0;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout,
                         [&] { longestGapMs = std::max(longestGapMs, since.restart()); });
        QElapsedTimer total;
        total.start();
        since.start();
        tick.start();
        w.window->OnApply();
        loop.exec();
        state.counters["longest_gap_ms"] = double(longestGapMs);
        state.counters["apply_ms"] = double(total.elapsed());
    }
}
BENCHMARK(BM_ApplyEventLoopStall)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv);
}
