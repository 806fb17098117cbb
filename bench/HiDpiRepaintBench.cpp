// A full repaint of the main window at 200 %, from the 2x skin images in the cache.
// Goal: under 3 ms.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPixmap>

#include "BenchMain.h"
#include "BenchWindow.h"

namespace {

// A started window, shown and painted once so the cache holds the images.
std::unique_ptr<brevak::bench::BenchWindow> ShownWindow()
{
    auto w = std::make_unique<brevak::bench::BenchWindow>(false);
    w->window->RunStartup();
    w->window->RestoreFromTray();
    w->window->grab();
    return w;
}

// The window's own picture: every skin image and text of its paint.
void BM_ComposeAt200(benchmark::State& state)
{
    const auto shown = ShownWindow();
    auto& w = *shown;
    QImage surface(w.window->size() * 2, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(2);
    for (auto _ : state) {
        QPainter p(&surface);
        w.window->Compose(p);
        p.end();
        benchmark::DoNotOptimize(surface.constBits());
    }
    state.counters["ratio"] = w.window->devicePixelRatioF();
}
BENCHMARK(BM_ComposeAt200)->Unit(benchmark::kMillisecond);

// The window and every child control, as the screen gets it.
void BM_FullRepaintAt200(benchmark::State& state)
{
    const auto shown = ShownWindow();
    auto& w = *shown;
    QPixmap target(w.window->size() * 2);
    target.setDevicePixelRatio(2);
    for (auto _ : state) {
        w.window->render(&target);
        benchmark::DoNotOptimize(target.cacheKey());
    }
    state.counters["ratio"] = w.window->devicePixelRatioF();
}
BENCHMARK(BM_FullRepaintAt200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    return brevak::bench::BenchMain(argc, argv);
}
