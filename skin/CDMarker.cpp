/*
 * Shows a value as a bar of one picture laid over another, and lets the user set it by dragging or
 * with keys. CDMarkerBase does the painting, input and notification; CDMarker (horizontal) and
 * CDMarkerV (vertical) supply the mapping from pointer to value, from value to filled area, and
 * the treatment of values out of range. Changes go through StoreValue, which repaints and tells
 * accessibility clients. DMarkerChanged is separate: moving during a drag updates the bar
 * silently, and the release reports the result.
 */
#include "skin/CDMarker.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "skin/FocusMark.h"
#include "skin/SkinImages.h"
#include "skin/ValueKeys.h"

namespace brevak {

// The edges are kept in the parent's coordinates, with right and bottom exclusive: x 10 and width
// 100 give 10 and 110, where QRect::right() would say 109.
CDMarkerBase::CDMarkerBase(const QRect& placement, QWidget* parent, int controlId)
    : QWidget(parent),
      left_(placement.x()),
      top_(placement.y()),
      right_(placement.x() + placement.width()),
      bottom_(placement.y() + placement.height()),
      controlId_(controlId)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(placement);
    show();
}

// Set the range before the value: SetValue checks against the limits in force when it is called.
void CDMarkerBase::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
}

void CDMarkerBase::SetBitmaps(int x0, int y0, int x1, int y1, const SkinBitmap& background,
                              const SkinBitmap& fill)
{
    CopyBitmapRegion(background_, background, x0, y0, x1, y1);
    CopyBitmapRegion(fill_, fill, x0, y0, x1, y1);
    update();
}

// Does no range check; callers bring the value into range first. An unchanged value returns early,
// so dragging within one step causes no repaint and no event.
void CDMarkerBase::StoreValue(int v)
{
    if (v == value_) {
        return;
    }
    value_ = v;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, Shown(v));
        QAccessible::updateAccessibility(&event);
    }
}

void CDMarkerBase::ChooseValue(int v)
{
    SetValue(std::clamp(v, minimum_, maximum_));
    // Reports value_ rather than v, since SetValue decides what is stored, and reports even if the
    // value did not change.
    emit DMarkerChanged(value_, controlId_);
}

// Tries every step, so Shown need not be linear or have an inverse. A tie keeps the lower step: if
// steps showed 100, 200 and 400, asking for 300 would give the one showing 200.
int CDMarkerBase::ValueForShown(double shown) const
{
    int best = minimum_;
    for (int v = minimum_; v <= maximum_; ++v)
        if (std::abs(Shown(v) - shown) < std::abs(Shown(best) - shown))
            best = v;
    return best;
}

QImage CDMarkerBase::Compose(qreal ratio) const
{
    const int w = right_ - left_;
    const int h = bottom_ - top_;
    QImage surface = SurfaceForRatio(QSize(w, h), ratio, Qt::black);
    QPainter p(&surface);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    DrawBitmapPart(p, QRect(0, 0, w, h), background_, QRect(0, 0, w, h));
    // Clips a fill that runs past the bar. Source and target then have equal size, so the fill
    // picture is uncovered, not stretched.
    const QRect fill = FillRect().intersected(QRect(0, 0, w, h));
    if (!fill.isEmpty()) {
        // The fill picture is laid from its top-left corner at the fill's top-left corner.
        DrawBitmapPart(p, fill, fill_, QRect(QPoint(0, 0), fill.size()));
    }
    if (ShowsFocusMark(*this))
        DrawFocusMark(p, QRect(0, 0, w, h));
    return surface;
}

void CDMarkerBase::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, Compose(devicePixelRatioF()));
}

void CDMarkerBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Pressing only starts the drag; the value follows with the first move or, for a plain click,
    // with the release.
    dragging_ = true;
    grabPoint_ = event->position().toPoint();
}

void CDMarkerBase::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        return;
    }
    // ValueAt compares with edges in the parent's coordinates, hence the mapping. In a bar at x
    // 10, local 50 becomes 60, which is again 50 from left_.
    StoreValue(ValueAt(mapToParent(event->position().toPoint())));
}

void CDMarkerBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A drag cancelled by focus or grab loss ends without a report.
    if (!dragging_) {
        return;
    }
    // Cleared before the signal, so a receiver that hides the bar or takes its focus finds no drag
    // left to cancel.
    dragging_ = false;
    StoreValue(ValueAt(mapToParent(event->position().toPoint())));
    update();
    emit DMarkerChanged(value_, controlId_);
}

void CDMarkerBase::CancelDrag()
{
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    update();
}

void CDMarkerBase::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void CDMarkerBase::focusOutEvent(QFocusEvent* event)
{
    CancelDrag();
    QWidget::focusOutEvent(event);
    update();
}

void CDMarkerBase::keyPressEvent(QKeyEvent* event)
{
    // SteppedChoice works on a zero-based index: in the range 1 to 11, value 3 is index 2 of 11.
    // Keys that yield no step are accepted as well and so do not travel on to the parent.
    const int count = maximum_ - minimum_ + 1;
    if (const auto to = SteppedChoice(*event, value_ - minimum_, count))
        ChooseValue(minimum_ + *to);
    event->accept();
}

bool CDMarkerBase::event(QEvent* event)
{
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::Hide) {
        CancelDrag();
    }
    return QWidget::event(event);
}

void CDMarker::SetValue(int v)
{
    // Out of range means the minimum, not the nearest end: with 1 to 11, 15 becomes 1. CDMarkerV
    // turns it into 11.
    StoreValue(v >= minimum_ && v <= maximum_ ? v : minimum_);
}

int CDMarker::ValueAt(QPoint parentPos) const
{
    const int width = right_ - left_;
    if (width <= 0) {
        return minimum_;
    }
    const int x = std::max(parentPos.x(), left_);
    // Multiplying before dividing keeps the integer steps. With 1 to 11 over 100 pixels, offset 57
    // gives 1 + 570 / 100 = 6; the maximum is reached only at offset 100, and the clamp holds
    // anything beyond.
    const int v = minimum_ + (maximum_ - minimum_) * (x - left_) / width;
    return std::clamp(v, minimum_, std::max(minimum_, maximum_));
}

QRect CDMarker::FillRect() const
{
    const int w = right_ - left_;
    const int h = bottom_ - top_;
    // The divisor is one short of the range, so the bar is full one step before the maximum;
    // the overshoot at the maximum is clipped when painting.
    const int divisor = maximum_ - minimum_ - 1;
    int fill = 0;
    // With 1 to 11 and width 100 the divisor is 9: value 6 fills 55, 10 fills 100, 11 gives 111. A
    // range of one or two values leaves no positive divisor, so the bar is either empty or full.
    if (divisor > 0) {
        fill = w * (value_ - minimum_) / divisor;
    } else if (value_ > minimum_) {
        fill = w;
    }
    return QRect(0, 0, std::max(fill, 0), h);
}

void CDMarkerV::SetValue(int v)
{
    StoreValue(std::clamp(v, minimum_, std::max(minimum_, maximum_)));
}

int CDMarkerV::ValueAt(QPoint parentPos) const
{
    const int height = bottom_ - top_;
    if (height <= 0) {
        return minimum_;
    }
    const int y = std::clamp(parentPos.y(), top_, bottom_);
    // Counts upwards from the bottom edge: with 1 to 11 over 100 pixels, a point 30 below the top
    // is 70 up and gives 8.
    const int v = minimum_ + (maximum_ - minimum_) * (bottom_ - y) / height;
    return std::clamp(v, minimum_, std::max(minimum_, maximum_));
}

QRect CDMarkerV::FillRect() const
{
    const int w = right_ - left_;
    const int h = bottom_ - top_;
    const int divisor = maximum_ - minimum_ - 1;
    int d = 0;
    if (divisor > 0) {
        d = h * (value_ - minimum_) / divisor;
    } else if (value_ > minimum_) {
        d = h;
    }
    // The overshoot at the maximum is cut here because the top edge is h - d: 111 of 100 would put
    // it at -11. The fill grows upwards from the bottom.
    d = std::clamp(d, 0, h);
    return QRect(0, h - d, w, d);
}

}  // namespace brevak
