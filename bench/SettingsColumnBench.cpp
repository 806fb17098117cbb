// The settings column with the build's skins: opening and closing a section (re-stack, scroll
// set-up and the repaint that follows), and a full repaint of the column with every section
// open. Each should stay within one frame at 60 Hz.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include "BenchMain.h"
#include "BenchWindow.h"
#include "panels/CDlgadvance.h"
#include "panels/SettingsColumnView.h"
#include "profile/LanguageTable.h"
#include "profile/SettingsStore.h"
#include "skin/SkinImages.h"

namespace {

using namespace brevak;
using brevak::bench::NoPointer;

struct Column {
    SettingsStore settings;
    LanguageTable language{"EN"};
    SkinImages skins;  // the build's set, as BenchMain found it
    NoPointer pointer;
    SettingsColumnView view{SettingsPanelContext{settings, language, skins, pointer, [] {}},
                            nullptr, [] { return 3; }};

    Column()
    {
        settings.ApplyFactoryDefaults();
        view.setGeometry(0, 0, 260, 561);
        view.show();
        QCoreApplication::processEvents();
    }
};

void BM_ToggleSection(benchmark::State& state)
{
    Column c;
    for (int s = 2; s <= kColumnSections; ++s) c.view.Column().ToggleSection(s);
    QImage page(c.view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        c.view.Column().ToggleSection(kDpiSection);
        QCoreApplication::processEvents();
        // What the user sees next: the visible page drawn again.
        c.view.render(&page);
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_ToggleSection)->Unit(benchmark::kMillisecond);

void BM_FullRepaintAllOpen(benchmark::State& state)
{
    Column c;
    for (int s = 1; s <= kColumnSections; ++s) c.view.Column().ToggleSection(s);
    QCoreApplication::processEvents();
    QImage target(c.view.Column().size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The whole scroll height, not only the visible page.
        c.view.Column().render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["height"] = c.view.Column().height();
}
BENCHMARK(BM_FullRepaintAllOpen)->Unit(benchmark::kMillisecond);

void BM_RepaintVisiblePage(benchmark::State& state)
{
    Column c;
    for (int s = 1; s <= kColumnSections; ++s) c.view.Column().ToggleSection(s);
    QCoreApplication::processEvents();
    QImage page(c.view.size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        c.view.verticalScrollBar()->setValue(++i % 2 ? 0 : 300);
        c.view.render(&page);
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_RepaintVisiblePage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv);
}
