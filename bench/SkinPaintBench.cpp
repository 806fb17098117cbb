// A full repaint of a window composed of 30 skin images: decoded images from the cache versus
// reading every file at every paint, and from the cache at 200 % with every image's 2x twin.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <vector>

#include "BenchMain.h"
#include "skin/SkinImages.h"

namespace {

struct Element {
    QString name;
    int x, y;
};

// A skin folder shaped like the main window's: one large background and 29 controls, half of
// them with soft alpha edges, named in the mixed forms the windows use.
class WindowSkins {
public:
    WindowSkins()
    {
        Write("main.png", 1000, 640, false);
        elements_.push_back({QStringLiteral("/skins/main.png"), 0, 0});
        for (int i = 0; i < 29; ++i) {
            const int w = 40 + (i * 37) % 220;
            const int h = 20 + (i * 53) % 160;
            const QString file = QStringLiteral("Part%1/item-%2.png").arg(i % 4).arg(i);
            Write(file, w, h, i % 2 == 0);
            const QString name =
                (i % 3 == 0 ? QStringLiteral("Skins\\") : QStringLiteral("\\skins/")) +
                QString(file).replace('/', '\\');
            elements_.push_back({name, (i * 131) % 900, (i * 71) % 560});
        }
    }
    QString Dir() const { return dir_.path(); }
    const std::vector<Element>& Elements() const { return elements_; }

private:
    void Write(const QString& file, int w, int h, bool alpha)
    {
        WriteOne(file, w, h, alpha);
        WriteOne(QString(file).replace(QStringLiteral(".png"), QStringLiteral("@2x.png")), 2 * w,
                 2 * h, alpha);
    }

    void WriteOne(const QString& file, int w, int h, bool alpha)
    {
        const QString path = dir_.path() + '/' + file;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, QColor(40, 40, 44, alpha ? 120 : 255));
        g.setColorAt(1, QColor(143, 32, 32, 255));
        p.fillRect(image.rect(), g);
        p.end();
        image.save(path, "PNG");
    }

    QTemporaryDir dir_;
    std::vector<Element> elements_;
};

void Repaint(benchmark::State& state, bool caching, int ratio = 1)
{
    WindowSkins folder;
    brevak::SkinImages skins(folder.Dir());
    skins.SetCaching(caching);
    QImage surface(1000 * ratio, 640 * ratio, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(ratio);
    int drawn = 0;
    for (auto _ : state) {
        QPainter p(&surface);
        drawn = 0;
        for (const Element& e : folder.Elements()) {
            drawn += skins.DrawSkinImage(p, e.name, e.x, e.y) ? 1 : 0;
        }
        p.end();
        benchmark::DoNotOptimize(surface.constBits());
    }
    if (drawn != 30) {
        state.SkipWithError("not every image was drawn");
    }
    state.counters["images"] = drawn;
}

void BM_RepaintCached(benchmark::State& state)
{
    Repaint(state, true);
}
void BM_RepaintReadingEveryFile(benchmark::State& state)
{
    Repaint(state, false);
}

// Goal at 200 %: under 3 ms.
void BM_RepaintCachedAt200(benchmark::State& state)
{
    Repaint(state, true, 2);
}

BENCHMARK(BM_RepaintCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintCachedAt200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintReadingEveryFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return brevak::bench::BenchMain(argc, argv);
}
