// A temporary skin folder that tests fill with small images of their own.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace brevak::test {

class TempSkins {
public:
    TempSkins();
    QString Dir() const { return dir_.path(); }
    // Writes image as PNG at relPath ('/'-separated, created folders included); returns the path.
    QString Write(const QString& relPath, const QImage& image) const;
    // Writes bytes that are no image.
    QString WriteGarbage(const QString& relPath) const;

private:
    QTemporaryDir dir_;
};

QImage Solid(int w, int h, const QColor& color, QImage::Format format = QImage::Format_ARGB32);

}  // namespace brevak::test
