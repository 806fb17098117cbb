// brevak-skingen: draws the skin set into a folder, each image at 1x and at 2x ("name@2x.png"),
// with a review sheet beside it.
//   brevak-skingen <outdir> [--sheet <file.png>] [--icons <dir>]
//   brevak-skingen --list          prints "name width height" for every image
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <cstdio>

#include "tools/skingen/ContactSheet.h"
#include "tools/skingen/SkinTable.h"

namespace {

// The painters work in the image's logical pixels; at scale 2 the painter's device does the
// doubling, so both densities come from the same strokes.
QImage Render(const skingen::SkinImage& entry, int scale)
{
    QImage image(entry.size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(entry.opaque ? Qt::black : Qt::transparent);
    {
        QPainter p(&image);
        entry.paint(p, entry.size);
    }
    image.setDevicePixelRatio(1);
    // Opaque images are copied by their users without blending: store them without alpha.
    return image.convertToFormat(entry.opaque ? QImage::Format_RGB888 : QImage::Format_ARGB32);
}

bool Save(const QImage& image, const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        std::fprintf(stderr, "brevak-skingen: cannot create the folder of %s\n", qPrintable(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "brevak-skingen: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: brevak-skingen <outdir> [--sheet <file.png>] [--icons <dir>]\n"
                 "       brevak-skingen --list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Drawing needs no display: run headless unless told otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);  // fonts for the few texts the images carry
    const QStringList args = app.arguments().mid(1);
    const std::vector<skingen::SkinImage> table = skingen::SkinTable();

    if (args == QStringList{QStringLiteral("--list")}) {
        for (const skingen::SkinImage& e : table) {
            std::printf("%s %d %d\n", qPrintable(e.name), e.size.width(), e.size.height());
        }
        return 0;
    }

    QString outDir, sheetPath, iconDir;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == QLatin1String("--sheet") || a == QLatin1String("--icons")) &&
            i + 1 < args.size()) {
            (a == QLatin1String("--sheet") ? sheetPath : iconDir) = args[++i];
        } else if (!a.startsWith(QLatin1String("--")) && outDir.isEmpty()) {
            outDir = a;
        } else {
            return Usage();
        }
    }
    if (outDir.isEmpty()) {
        return Usage();
    }
    const QDir out(outDir);
    if (sheetPath.isEmpty()) {
        sheetPath = QFileInfo(out.absolutePath()).dir().filePath(QStringLiteral("skin-sheet.png"));
    }

    std::vector<skingen::RenderedImage> rendered;
    rendered.reserve(table.size());
    for (const skingen::SkinImage& e : table) {
        QImage image = Render(e, 1);
        QImage dense = Render(e, 2);
        if (!Save(image, out.filePath(e.name)) ||
            !Save(dense, out.filePath(skingen::DenseName(e.name)))) {
            return 1;
        }
        if (!iconDir.isEmpty() && e.name.startsWith(QLatin1String("Icon/"))) {
            const int px = e.size.width();
            const QString icon =
                QStringLiteral("%1/hicolor/%2x%2/apps/brevak-10800dpi.png").arg(iconDir).arg(px);
            if (!Save(image, icon)) {
                return 1;
            }
        }
        rendered.push_back({e.name, std::move(image), std::move(dense)});
    }
    if (!Save(skingen::ContactSheet(rendered), sheetPath)) {
        return 1;
    }
    return 0;
}
