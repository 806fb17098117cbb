/*
 * Clears a window's area to its background and lets a callback paint over it, all within one
 * QPainter that ends when Paint returns.
 */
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
    QPainter painter(window_);
    // Source replaces the old pixels. Blended with SourceOver, a transparent fill would leave the
    // previous picture standing in a translucent window.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(window_->rect(), window_->testAttribute(Qt::WA_TranslucentBackground)
                                          ? QColor(Qt::transparent)
                                          : window_->palette().color(window_->backgroundRole()));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    compose(painter);
}

}  // namespace brevak
