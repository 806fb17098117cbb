// Slider markers: a value drawn as a filled bar that the user drags, CDMarker filling from the
// left, CDMarkerV from the bottom. They report to the owner only when the button is released.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>

#include "skin/SkinBitmap.h"

namespace brevak {

// What the two markers share; the subclasses hold the axis-specific arithmetic.
class CDMarkerBase : public QWidget {
    Q_OBJECT
public:
    // A visible child of parent at placement (parent coordinates), which is also the reference of
    // all value arithmetic. Range 0..10, value 0.
    CDMarkerBase(const QRect& placement, QWidget* parent, int controlId);

    int ControlId() const { return controlId_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Value() const { return value_; }
    bool IsDragging() const { return dragging_; }
    // Owners set the range right after creation; it does not touch the value or repaint.
    void SetRange(int minimum, int maximum);

    // Shows v (clamping differs between the two kinds); never reports.
    virtual void SetValue(int v) = 0;
    // Shows v clamped into the range and reports it, as a drag released there does (the
    // keyboard's and assistive technology's edits).
    void ChooseValue(int v);

    // The unit the user reads a value in (DPI for a stage bar); unset, the value itself.
    using ShownUnit = std::function<double(int value)>;
    void SetShownUnit(ShownUnit unit) { shownUnit_ = std::move(unit); }
    double Shown(int value) const { return shownUnit_ ? shownUnit_(value) : value; }
    // The value whose shown form is nearest to `shown`.
    int ValueForShown(double shown) const;

    // Cuts (x0, y0)-(x1, y1) from each source into the background and fill pictures; a null
    // source leaves that picture as it was. Both are copied without transparency.
    void SetBitmaps(int x0, int y0, int x1, int y1, const SkinBitmap& background,
                    const SkinBitmap& fill);

    // The value a pointer at pos (parent coordinates) stands for, clamped to the range.
    virtual int ValueAt(QPoint parentPos) const = 0;
    // The filled part of the control, in its own coordinates.
    virtual QRect FillRect() const = 0;

    // The picture a paint shows (background, then fill) on a device of the given pixel ratio.
    QImage Compose(qreal ratio = 1) const;

signals:
    // The user released the button over a new (or the same) value.
    void DMarkerChanged(int value, int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Arrows step by one, Page Up / Page Down by a tenth of the range, Home / End to the ends;
    // every key is kept from the scroll area around the panel.
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

    void StoreValue(int v);

    // Placement edges as the arithmetic uses them: right and bottom are exclusive.
    int left_, top_, right_, bottom_;
    int minimum_ = 0;
    int maximum_ = 10;
    int value_ = 0;

private:
    void CancelDrag();

    int controlId_;
    bool dragging_ = false;
    QPoint grabPoint_;
    SkinBitmap background_;
    SkinBitmap fill_;
    ShownUnit shownUnit_;
};

// Fills from the left edge; an out-of-range SetValue shows the minimum.
class CDMarker : public CDMarkerBase {
    Q_OBJECT
public:
    using CDMarkerBase::CDMarkerBase;
    void SetValue(int v) override;
    int ValueAt(QPoint parentPos) const override;
    QRect FillRect() const override;
};

// Fills from the bottom edge (the top is the maximum); SetValue clamps to the nearest bound.
class CDMarkerV : public CDMarkerBase {
    Q_OBJECT
public:
    using CDMarkerBase::CDMarkerBase;
    void SetValue(int v) override;
    int ValueAt(QPoint parentPos) const override;
    QRect FillRect() const override;
};

}  // namespace brevak
