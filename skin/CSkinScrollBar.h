// A scroll bar drawn from a 9 x 3 cell sprite (columns: arrows, thumb and track of each axis,
// and the corner; rows: normal, hover, pressed), with its own hit-testing, auto-repeat and
// thumb drag. It stays a QScrollBar, so scroll areas and owners use it as one.
#pragma once

#include <QImage>
#include <QScrollBar>
#include <memory>

#include "skin/RepeatTimer.h"
#include "skin/ScrollBarLayout.h"
#include "skin/SkinBitmap.h"

namespace brevak {

class CSkinScrollBar : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int kFirstDelayMs = 500;
    static constexpr int kRepeatMs = 100;

    explicit CSkinScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CSkinScrollBar() override;

    // Takes the sprite; the cell size and so the bar's thickness follow from it.
    void SetSkin(const SkinBitmap& sprite);
    int CellWidth() const { return cellW_; }
    int CellHeight() const { return cellH_; }

    // Replaces the auto-repeat clock (tests pass a ManualRepeatTimer).
    void SetRepeatTimer(std::unique_ptr<RepeatTimer> timer);
    RepeatTimer& Repeat() { return *timer_; }

    // The scroll information in the classic form (maximum includes the last page).
    ScrollInfo Info() const;
    // The layout as the next paint draws it (the drag position while dragging).
    ScrollBarLayout Layout() const;
    ScrollPart PressedPart() const { return pressed_; }
    ScrollPart HoverPart() const { return hover_; }
    bool IsDragging() const { return dragging_; }
    int DragPosition() const { return dragPosition_; }

    // The whole bar as a paint draws it.
    QImage Compose(qreal ratio = 1) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int Along(QPoint p) const;
    int Across(QPoint p) const;
    int Length() const;
    ScrollPart PartUnder(QPoint p) const;
    QRect Span(int from, int length) const;
    QRect Cell(int column, int row) const;
    void SendCode(ScrollPart part);
    void OnTick();
    void StopRepeat();

    SkinBitmap sprite_;
    int cellW_ = 0;
    int cellH_ = 0;
    std::unique_ptr<RepeatTimer> timer_;
    bool firstDelay_ = false;
    bool dragging_ = false;
    QPoint grab_;
    int dragStart_ = 0;
    int dragPosition_ = -1;
    ScrollPart pressed_ = ScrollPart::None;
    ScrollPart hover_ = ScrollPart::None;
    bool outside_ = false;
    QPoint lastPointer_;
};

}  // namespace brevak
