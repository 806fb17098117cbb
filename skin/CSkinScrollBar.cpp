/*
 * Takes over painting and left-button handling from QScrollBar once SetSkin has supplied a sprite;
 * without one, both go to the base class. A press on the thumb starts a drag, while a press on an
 * arrow or the track sends one step and starts a timer whose ticks repeat it. Painting, hit
 * testing and dragging all get their geometry from Layout(), so they agree on where the parts lie.
 * Value changes go through QAbstractSlider's own calls, which keep the range and emit the usual
 * signals.
 */
#include "skin/CSkinScrollBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace brevak {

namespace {

// Pixels at each end of the thumb that are copied once; only the stretch between them repeats.
constexpr int kCapLength = 6;

}  // namespace

CSkinScrollBar::CSkinScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), timer_(std::make_unique<QtRepeatTimer>())
{
    // Hover pictures need move events while no button is held.
    setMouseTracking(true);
    timer_->onTick = [this] { OnTick(); };
}

CSkinScrollBar::~CSkinScrollBar() = default;

void CSkinScrollBar::SetSkin(const SkinBitmap& sprite)
{
    sprite_ = sprite;
    // The sprite is a grid of 9 columns and 3 rows: 144 by 48 pixels gives cells of 16 by 16. The
    // cell width becomes the bar's thickness in both orientations.
    cellW_ = sprite.width() / 9;
    cellH_ = sprite.height() / 3;
    if (orientation() == Qt::Vertical) {
        setFixedWidth(cellW_);
    } else {
        setFixedHeight(cellW_);
    }
    updateGeometry();
    update();
}

void CSkinScrollBar::SetRepeatTimer(std::unique_ptr<RepeatTimer> timer)
{
    // The timer must not be null, as its callback is set at once. The callback belongs to the
    // timer object, so a replacement has to be connected again.
    timer_ = std::move(timer);
    timer_->onTick = [this] { OnTick(); };
}

ScrollInfo CSkinScrollBar::Info() const
{
    // QScrollBar's maximum is the last position; the classic maximum is the last line.
    return {minimum(), maximum() + pageStep() - 1, pageStep(), value()};
}

ScrollBarLayout CSkinScrollBar::Layout() const
{
    // During a drag the thumb follows dragPosition_, since value() stays behind when tracking is
    // off; -1 means no drag.
    const int p = dragPosition_ >= 0 ? dragPosition_ : value();
    return ScrollBarLayout::Compute(Length(), cellW_, Info(), p);
}

int CSkinScrollBar::Along(QPoint p) const
{
    return orientation() == Qt::Vertical ? p.y() : p.x();
}

int CSkinScrollBar::Across(QPoint p) const
{
    return orientation() == Qt::Vertical ? p.x() : p.y();
}

int CSkinScrollBar::Length() const
{
    return orientation() == Qt::Vertical ? height() : width();
}

ScrollPart CSkinScrollBar::PartUnder(QPoint p) const
{
    const int across = Across(p);
    const int thickness = orientation() == Qt::Vertical ? width() : height();
    // The bar's thickness is checked here because the layout only knows positions along the bar.
    if (across < 0 || across >= thickness) {
        return ScrollPart::None;
    }
    return Layout().PartAt(Along(p));
}

QRect CSkinScrollBar::Span(int from, int length) const
{
    return orientation() == Qt::Vertical ? QRect(0, from, width(), length)
                                         : QRect(from, 0, length, height());
}

QRect CSkinScrollBar::Cell(int column, int row) const
{
    // Callers use the vertical columns 0 to 3; a horizontal bar finds the same parts four columns
    // on, so the thumb's column 2 becomes 6.
    if (orientation() == Qt::Horizontal && column < 8) {
        column += 4;
    }
    return QRect(column * cellW_, row * cellH_, cellW_, cellH_);
}

QImage CSkinScrollBar::Compose(qreal ratio) const
{
    QImage surface = SurfaceForRatio(size(), ratio, Qt::transparent);
    // A sprite narrower than 9 or lower than 3 pixels gives empty cells, and the surface stays
    // transparent.
    if (sprite_.isNull() || cellW_ == 0 || cellH_ == 0) {
        return surface;
    }
    QPainter p(&surface);
    const ScrollBarLayout layout = Layout();
    const bool vertical = orientation() == Qt::Vertical;

    auto arrowRow = [&](ScrollPart part) {
        // Row 2 is the pressed picture, 1 hover, 0 normal. An arrow still held with the pointer
        // off it drops back to one of the other two.
        if (pressed_ == part && !outside_) {
            return 2;
        }
        return hover_ == part ? 1 : 0;
    };
    // Repeats source along the bar to fill target, the clip cutting the last copy: 40 pixels with
    // a 16 pixel cell start copies at 0, 16 and 32, the last showing 8. The empty check also rules
    // out a zero step, which would never end the loop.
    auto tile = [&](const QRect& target, const QRect& source) {
        if (target.isEmpty() || source.isEmpty()) {
            return;
        }
        p.save();
        p.setClipRect(target);
        const int step = vertical ? source.height() : source.width();
        for (int d = 0; d < (vertical ? target.height() : target.width()); d += step) {
            const QPoint at =
                vertical ? QPoint(target.x(), target.y() + d) : QPoint(target.x() + d, target.y());
            DrawBitmapPart(p, QRect(at, source.size()), sprite_, source);
        }
        p.restore();
    };

    // Arrows: copied when the cell fits, stretched otherwise (drawImage does both).
    DrawBitmapPart(p, Span(0, layout.arrow), sprite_, Cell(0, arrowRow(ScrollPart::FirstArrow)));
    DrawBitmapPart(p, Span(layout.length - layout.arrow, layout.arrow), sprite_,
                   Cell(1, arrowRow(ScrollPart::SecondArrow)));

    const QRect track = Cell(3, 0);
    // The track is laid only before and after the thumb, not beneath it.
    tile(Span(layout.arrow, layout.thumbOffset), track);
    tile(Span(layout.ThumbEnd(), layout.length - layout.arrow - layout.ThumbEnd()), track);

    if (layout.thumb > 0) {
        const int row = dragging_ ? 2 : (hover_ == ScrollPart::Thumb ? 1 : 0);
        const QRect cell = Cell(2, row);
        const int cellLength = vertical ? cell.height() : cell.width();
        // A short thumb shares its length between the caps: 8 pixels give two caps of 4 and no
        // middle, 40 give two of 6 and 28 tiled pixels.
        const int cap = std::min(kCapLength, layout.thumb / 2);
        auto sub = [&](int from, int length) {
            return vertical ? QRect(cell.x(), cell.y() + from, cell.width(), length)
                            : QRect(cell.x() + from, cell.y(), length, cell.height());
        };
        const int start = layout.ThumbStart();
        DrawBitmapPart(p, Span(start, cap), sprite_, sub(0, cap));
        // The far cap comes from the far end of the cell, so the thumb keeps its closing edge at
        // any length.
        DrawBitmapPart(p, Span(layout.ThumbEnd() - cap, cap), sprite_, sub(cellLength - cap, cap));
        tile(Span(start + cap, layout.thumb - 2 * cap),
             sub(cap, std::max(1, cellLength - 2 * cap)));
    }
    return surface;
}

void CSkinScrollBar::paintEvent(QPaintEvent* event)
{
    if (sprite_.isNull()) {
        QScrollBar::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.drawImage(0, 0, Compose(devicePixelRatioF()));
}

QSize CSkinScrollBar::sizeHint() const
{
    QSize hint = QScrollBar::sizeHint();
    if (cellW_ > 0) {
        if (orientation() == Qt::Vertical) {
            hint.setWidth(cellW_);
        } else {
            hint.setHeight(cellW_);
        }
    }
    return hint;
}

void CSkinScrollBar::SendCode(ScrollPart part)
{
    // triggerAction moves by the slider's single or page step and stops at the range's ends; the
    // thumb and None send nothing.
    switch (part) {
        case ScrollPart::FirstArrow:
            triggerAction(SliderSingleStepSub);
            break;
        case ScrollPart::SecondArrow:
            triggerAction(SliderSingleStepAdd);
            break;
        case ScrollPart::TrackBefore:
            triggerAction(SliderPageStepSub);
            break;
        case ScrollPart::TrackAfter:
            triggerAction(SliderPageStepAdd);
            break;
        default:
            break;
    }
}

void CSkinScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || sprite_.isNull()) {
        QScrollBar::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    lastPointer_ = pos;
    const ScrollPart part = PartUnder(pos);
    if (part == ScrollPart::None) {
        return;
    }
    if (part == ScrollPart::Thumb) {
        // The drag state is complete before setSliderDown emits sliderPressed, so a slot that
        // causes a repaint sees a consistent thumb.
        dragging_ = true;
        grab_ = pos;
        dragStart_ = value();
        dragPosition_ = value();
        setSliderDown(true);
        update();
        return;
    }
    pressed_ = part;
    outside_ = false;
    // The first step comes at once; the timer handles only the repeats.
    SendCode(part);
    firstDelay_ = true;
    timer_->Start(kFirstDelayMs);
    update();
}

void CSkinScrollBar::OnTick()
{
    // The first tick sends no step. It only swaps the initial delay for the repeat interval, so
    // the second step follows after both have passed.
    if (firstDelay_) {
        firstDelay_ = false;
        timer_->Start(kRepeatMs);
        return;
    }
    if (pressed_ == ScrollPart::None) {
        StopRepeat();
        return;
    }
    // The timer keeps running, so stepping resumes when the pointer comes back.
    if (outside_) {
        return;
    }
    switch (pressed_) {
        case ScrollPart::FirstArrow:
        case ScrollPart::TrackBefore:
            // At the end of the range further steps would change nothing, so the clock stops
            // although the button is still held.
            if (value() <= minimum()) {
                StopRepeat();
                return;
            }
            break;
        case ScrollPart::SecondArrow:
        case ScrollPart::TrackAfter:
            if (value() >= maximum()) {
                StopRepeat();
                return;
            }
            break;
        default:
            break;
    }
    if (pressed_ == ScrollPart::TrackBefore || pressed_ == ScrollPart::TrackAfter) {
        // Paging ends once the thumb has reached the pointer; going on would move it away.
        const ScrollPart under = PartUnder(lastPointer_);
        // Finding the opposite track part means one page carried the thumb right over the pointer.
        if (under == ScrollPart::Thumb ||
            (under != pressed_ &&
             (under == ScrollPart::TrackBefore || under == ScrollPart::TrackAfter))) {
            StopRepeat();
            return;
        }
    }
    SendCode(pressed_);
    update();
}

void CSkinScrollBar::StopRepeat()
{
    // Leaves pressed_ alone, so a held arrow keeps its pressed picture until the release.
    timer_->Stop();
    firstDelay_ = false;
}

void CSkinScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    lastPointer_ = pos;
    if (dragging_) {
        const ScrollBarLayout layout = Layout();
        const int span = maximum() - minimum();
        const int movable = layout.track - (layout.track < 12 ? 0 : layout.thumb);
        const int delta = Along(pos) - Along(grab_);
        // Measured from where the drag began, not from the last move, so rounding does not add up.
        // With range 0..90, a track of 100 and a thumb of 20, moving 16 pixels gives 16 * 90 / 80
        // = 18 steps. A zero movable length leaves the value at dragStart_.
        int next = dragStart_ + (movable != 0 ? delta * span / movable : 0);
        next = std::clamp(next, minimum(), maximum());
        if (next != dragPosition_) {
            dragPosition_ = next;
            // Emits sliderMoved while the slider is down, and changes value() at once only when
            // tracking is on.
            setSliderPosition(next);
            update();
        }
        return;
    }
    // While a part is held only outside_ is updated; hover_ keeps its part until the first move
    // after the release.
    if (pressed_ != ScrollPart::None) {
        const ScrollPart under = PartUnder(pos);
        const bool outside = under != pressed_;
        // Track parts shrink as the thumb moves; only leaving the bar counts as outside.
        const bool isTrack =
            pressed_ == ScrollPart::TrackBefore || pressed_ == ScrollPart::TrackAfter;
        // For an arrow, being over any other part already counts as outside and pauses the repeat.
        const bool next = isTrack ? under == ScrollPart::None : outside;
        if (next != outside_) {
            outside_ = next;
            update();
        }
        return;
    }
    const ScrollPart under = PartUnder(pos);
    if (under != hover_) {
        hover_ = under;
        update();
    }
}

void CSkinScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || sprite_.isNull()) {
        QScrollBar::mouseReleaseEvent(event);
        return;
    }
    if (dragging_) {
        dragging_ = false;
        // Saved before the reset to -1, which hands the thumb back to value().
        const int finalPosition = dragPosition_;
        dragPosition_ = -1;
        setSliderPosition(finalPosition);
        // With tracking off, this is the call that turns the dragged position into the value, so
        // it has to follow setSliderPosition.
        setSliderDown(false);
        update();
    }
    if (pressed_ != ScrollPart::None) {
        StopRepeat();
        pressed_ = ScrollPart::None;
        outside_ = false;
        update();
    }
}

void CSkinScrollBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget's default would pass the second press of a double-click to mousePressEvent and send
    // another step.
    event->accept();
}

void CSkinScrollBar::leaveEvent(QEvent* event)
{
    if (hover_ != ScrollPart::None) {
        hover_ = ScrollPart::None;
        update();
    }
    QScrollBar::leaveEvent(event);
}

void CSkinScrollBar::hideEvent(QHideEvent* event)
{
    // A hidden bar keeps no clock running.
    StopRepeat();
    // A hidden bar cannot count on a release, so the press and the drag end here. A position
    // already given to setSliderPosition is kept.
    pressed_ = ScrollPart::None;
    if (dragging_) {
        dragging_ = false;
        dragPosition_ = -1;
        setSliderDown(false);
    }
    QScrollBar::hideEvent(event);
}

}  // namespace brevak
