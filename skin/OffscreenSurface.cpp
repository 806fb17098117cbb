#include "skin/OffscreenSurface.h"

#include <QPainter>
#include <QWidget>

namespace brevak {

OffscreenSurface::OffscreenSurface(QWidget* window) : window_(window)
{
    window_->setAttribute(Qt::WA_OpaquePaintEvent);
    window_->setAttribute(Qt::WA_NoSystemBackground);
}

void OffscreenSurface::Paint(const std::function<void(QPainter&)>& compose)
{
    const qreal ratio = window_->devicePixelRatioF();
    const QSize size = window_->size() * ratio;
    // The image is kept between paints: resizing is rare, repainting is not.
    if (image_.size() != size) {
        image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    image_.setDevicePixelRatio(ratio);
    image_.fill(window_->testAttribute(Qt::WA_TranslucentBackground)
                    ? QColor(Qt::transparent)
                    : window_->palette().color(window_->backgroundRole()));
    {
        QPainter offscreen(&image_);
        compose(offscreen);
    }
    QPainter onscreen(window_);
    onscreen.setCompositionMode(QPainter::CompositionMode_Source);
    onscreen.drawImage(0, 0, image_);
}

}  // namespace brevak
