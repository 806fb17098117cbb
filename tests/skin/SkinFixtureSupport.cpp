/*
 * Supplies throwaway skin files for tests: pictures or unreadable bytes go into a temporary folder
 * that is removed with its TempSkins object, and Solid() makes the single-colour pictures.
 */
#include "skin/SkinFixtureSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brevak::test {

TempSkins::TempSkins() = default;

QString TempSkins::Write(const QString& relPath, const QImage& image) const
{
    const QString path = dir_.path() + QLatin1Char('/') + relPath;
    // Neither QImage::save() nor QFile creates missing folders, so nested paths need this first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "PNG");
    return path;
}

QString TempSkins::WriteGarbage(const QString& relPath) const
{
    const QString path = dir_.path() + QLatin1Char('/') + relPath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("this is not a PNG file");
    }
    return path;
}

QImage Solid(int w, int h, const QColor& color, QImage::Format format)
{
    QImage image(w, h, format);
    image.fill(color);
    return image;
}

}  // namespace brevak::test
