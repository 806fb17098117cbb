// A decoded picture kept compressed in memory: a fraction of its pixels' size, and unpacked
// several times faster than its file is decoded.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace brevak {

struct PackedImage {
    QByteArray pixels;
    QSize size;
    qsizetype bytesPerLine = 0;
    QImage::Format format = QImage::Format_Invalid;
    qreal ratio = 1;

    bool isNull() const { return pixels.isEmpty(); }
};

// Null for a null image.
PackedImage PackImage(const QImage& image);
// The picture as packed, pixel for pixel; null for a null or damaged pack.
QImage UnpackImage(const PackedImage& packed);

}  // namespace brevak
