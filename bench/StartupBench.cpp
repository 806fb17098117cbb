// Start-up to the tray without the three-second splash, on a second start (the data folder
// exists): discovery of a virtual mouse and pad, listeners, profile and language, first-use
// stamp, controls, tray icon. Goal: <= 150 ms. Provisioning the folder is not timed.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "BenchWindow.h"

static void BM_StartupToTray(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<brevak::bench::BenchWindow>(false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(w->window->RunStartup());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToTray)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv);
}
