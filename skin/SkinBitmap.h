// A skin image in both densities, so a window can draw it sharp on whichever screen it is on.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

namespace brevak {

// The 1x picture and, when the skin set has one, its 2x twin. Sizes and coordinates are the 1x
// picture's (logical pixels); the twin is only a sharper rendering of the same picture.
class SkinBitmap {
public:
    SkinBitmap() = default;
    // A plain image is a bitmap without a twin (drawn scaled on a dense screen).
    SkinBitmap(QImage base);
    // A twin that is not exactly twice the size of base is dropped: it cannot be the same picture.
    SkinBitmap(QImage base, QImage dense);

    bool isNull() const { return base_.isNull(); }
    QSize size() const { return base_.size(); }
    int width() const { return base_.width(); }
    int height() const { return base_.height(); }
    bool hasAlphaChannel() const { return base_.hasAlphaChannel(); }

    const QImage& Base() const { return base_; }
    // The twin with its device pixel ratio set to 2; null when there is none.
    const QImage& Dense() const { return dense_; }
    // What a device of this pixel ratio draws: the twin above 1 when there is one, else the base.
    const QImage& ForRatio(qreal ratio) const;

    // The logical region of both pictures; pixels outside come out transparent black.
    SkinBitmap Copy(const QRect& region) const;

private:
    QImage base_;
    QImage dense_;
};

// The device pixel ratio a painter draws at (1 without a device).
qreal PainterRatio(const QPainter& painter);

// Draws the logical part source of bitmap into target (logical, stretched when the sizes differ),
// with the picture that suits the painter's device.
void DrawBitmapPart(QPainter& painter, const QRectF& target, const SkinBitmap& bitmap,
                    const QRectF& source);

// Draws the whole bitmap with its top-left corner at at, at its logical size.
void DrawBitmapAt(QPainter& painter, QPointF at, const SkinBitmap& bitmap);

// An image of logical size for a painter at ratio: size * ratio device pixels, filled with fill.
QImage SurfaceForRatio(QSize size, qreal ratio, const QColor& fill);

}  // namespace brevak
