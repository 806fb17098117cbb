/*
 * Keeps a picture with an optional twin of double size and draws from whichever suits the
 * painter's device. Callers work in logical pixels throughout; DrawBitmapPart picks the image by
 * the device's ratio and converts the source rectangle to that image's own pixels.
 */
#include "skin/SkinBitmap.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace brevak {

namespace {

// Scaling by a whole factor copies pixels exactly; any other factor needs filtering to look
// right (a 2x picture on a 150 % screen).
bool NeedsFiltering(qreal deviceRatio, qreal imageRatio)
{
    const qreal factor = deviceRatio / imageRatio;
    // Device 2 over image 1 gives 2, a plain copy; device 1.5 over image 2 gives 0.75, which is
    // 0.25 off a whole number and is filtered.
    return std::abs(factor - std::round(factor)) > 1e-6;
}

}  // namespace

SkinBitmap::SkinBitmap(QImage base) : base_(std::move(base)) {}

SkinBitmap::SkinBitmap(QImage base, QImage dense) : base_(std::move(base))
{
    if (!dense.isNull() && !base_.isNull() && dense.size() == base_.size() * 2) {
        dense_ = std::move(dense);
        dense_.setDevicePixelRatio(2);
    }
}

const QImage& SkinBitmap::ForRatio(qreal ratio) const
{
    return ratio > 1 && !dense_.isNull() ? dense_ : base_;
}

SkinBitmap SkinBitmap::Copy(const QRect& region) const
{
    if (isNull()) {
        return {};
    }
    QImage dense;
    if (!dense_.isNull()) {
        // The twin is cut in its own pixels, so the region doubles; the constructor then finds it
        // twice the base's size again and keeps it.
        dense = dense_.copy(QRect(region.topLeft() * 2, region.size() * 2));
    }
    return SkinBitmap(base_.copy(region), dense);
}

qreal PainterRatio(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? device->devicePixelRatioF() : 1.0;
}

void DrawBitmapPart(QPainter& painter, const QRectF& target, const SkinBitmap& bitmap,
                    const QRectF& source)
{
    if (bitmap.isNull() || !painter.isActive()) {
        return;
    }
    const qreal deviceRatio = PainterRatio(painter);
    const QImage& image = bitmap.ForRatio(deviceRatio);
    const qreal imageRatio = image.devicePixelRatio();
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          smooth || NeedsFiltering(deviceRatio, imageRatio));
    // drawImage takes the source in image pixels, so a logical part at (8, 0) of 8 x 8 becomes
    // (16, 0) of 16 x 16 in the twin.
    painter.drawImage(target, image,
                      QRectF(source.topLeft() * imageRatio, source.size() * imageRatio));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void DrawBitmapAt(QPainter& painter, QPointF at, const SkinBitmap& bitmap)
{
    const QRectF whole(QPointF(0, 0), QSizeF(bitmap.size()));
    DrawBitmapPart(painter, whole.translated(at), bitmap, whole);
}

QImage SurfaceForRatio(QSize size, qreal ratio, const QColor& fill)
{
    // An empty size is raised to 1 x 1, because a QImage without pixels is null and cannot be
    // painted on. 100 x 20 at 1.5 gives 150 x 30 pixels.
    QImage surface(size.expandedTo(QSize(1, 1)) * ratio, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(ratio);
    surface.fill(fill);
    return surface;
}

}  // namespace brevak
