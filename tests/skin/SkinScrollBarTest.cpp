// Skinned scroll bars: layout arithmetic, auto-repeat with a stepped clock, thumb drag, and the
// bars a scroll area gets.
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

#include "skin/CSkinScrollBar.h"
#include "skin/CSkinScrollWnd.h"

namespace brevak {

namespace {

// 9 x 3 cells of 13 x 16; each cell a colour of its own so pictures show which cell was used.
QImage Sprite()
{
    // 117 = 9 * 13 and 48 = 3 * 16. Integer division turns a pixel position into its cell, so
    // pixel (30, 20) lies in column 2, row 1 and gets the colour (40, 100, 7).
    QImage sprite(117, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 117; ++x) {
            sprite.setPixel(x, y, qRgb((x / 13) * 20, (y / 16) * 100, 7));
        }
    }
    return sprite;
}

// Has to use the same formula as Sprite(). In the checks below, columns 0 and 1 are the arrows, 2
// the thumb, 3 the track and 8 the corner; row 0 is normal, 1 hovered and 2 pressed.
QColor CellColor(int column, int row)
{
    return QColor(column * 20, row * 100, 7);
}

// held is the button state after the event, so a release passes NoButton. The point is in widget
// coordinates and may lie outside the widget, as in the drag test.
void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    // A move is not caused by a button, so Qt expects NoButton there and the held buttons
    // separately.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    // sendEvent() returns after the widget has handled the event, so callers can check the bar at
    // once.
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

// The bar is driven by events sent straight to it and by a timer stepped by hand, so repeat
// behaviour is checked without real waiting. Layout is tested as plain arithmetic first, then
// through Layout(), PartAt() and the composed picture.
class SkinScrollBarTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        bar_ = std::make_unique<CSkinScrollBar>(Qt::Vertical);
        bar_->SetSkin(Sprite());
        auto timer = std::make_unique<ManualRepeatTimer>();
        // The pointer is taken before the move, because afterwards the bar owns the timer.
        timer_ = timer.get();
        bar_->SetRepeatTimer(std::move(timer));
        bar_->resize(13, 226);   // track 200
        bar_->setRange(0, 100);  // classic maximum 100 + 50 - 1 = 149
        bar_->setPageStep(50);
        bar_->setSingleStep(1);
    }
    // Destroying the bar ends the life of the timer it owns, so timer_ must not be used again
    // until init() has set it.
    void cleanup() { bar_.reset(); }

    void layout_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<int>("offset");
        // Thickness 13. Classic maximum (includes the page); span = maximum - page + 1.
        QTest::newRow("proportional thumb") << 226 << 199 << 50 << 0 << 13 << 200 << 50 << 0;
        // The span is 199 - 50 + 1 = 150, so position 150 gives (200 - 50) * 150 / 150 = 150 and
        // the thumb ends exactly at the end of the track.
        QTest::newRow("thumb at the end") << 226 << 199 << 50 << 150 << 13 << 200 << 50 << 150;
        QTest::newRow("offset truncates") << 226 << 199 << 50 << 1 << 13 << 200 << 50 << 1;
        // In proportion the thumb would be 200 * 10 / 10000 = 0 pixels long, so the minimum of 12
        // applies.
        QTest::newRow("minimum thumb 12") << 226 << 9999 << 10 << 0 << 13 << 200 << 12 << 0;
        // The page of 50 is larger than the 41 positions, so there is nothing to scroll; the
        // offset is then half the track.
        QTest::newRow("fits: zero thumb, centred") << 226 << 40 << 50 << 0 << 13 << 200 << 0 << 100;
        // 37 - 2 * 13 = 11 is less than the minimum thumb, so none is shown. One pixel more, in
        // the next row, is just enough and the thumb fills the track.
        QTest::newRow("track of 11: no thumb") << 37 << 199 << 50 << 0 << 13 << 11 << 0 << 0;
        QTest::newRow("track of 12: thumb") << 38 << 199 << 50 << 0 << 13 << 12 << 12 << 0;
        // Two arrows of 13 need 26 pixels. With 20 they share the length, 10 each, and no track is
        // left.
        QTest::newRow("too short: half-length arrows") << 20 << 199 << 50 << 0 << 10 << 0 << 0 << 0;
    }
    void layout()
    {
        QFETCH(int, length);
        QFETCH(int, maximum);
        QFETCH(int, page);
        QFETCH(int, position);
        QFETCH(int, arrow);
        QFETCH(int, track);
        QFETCH(int, thumb);
        QFETCH(int, offset);
        const ScrollBarLayout l =
            ScrollBarLayout::Compute(length, 13, ScrollInfo{0, maximum, page, position}, position);
        QCOMPARE(l.arrow, arrow);
        QCOMPARE(l.track, track);
        QCOMPARE(l.thumb, thumb);
        QCOMPARE(l.thumbOffset, offset);
    }

    // Each part includes its first pixel and excludes its end: the thumb runs from 80 up to but
    // not including 80 + 66 = 146, the second arrow starts at 13 + 200 = 213, and 226 is already
    // past the bar.
    void partsAlongTheBar()
    {
        // Classic maximum 149, span 100: thumb 200 * 50 / 150 = 66 at (200 - 66) * 50 / 100 = 67.
        bar_->setValue(50);
        const ScrollBarLayout l = bar_->Layout();
        QCOMPARE(l.thumb, 66);
        QCOMPARE(l.ThumbStart(), 13 + 67);
        QCOMPARE(l.PartAt(0), ScrollPart::FirstArrow);
        QCOMPARE(l.PartAt(12), ScrollPart::FirstArrow);
        QCOMPARE(l.PartAt(13), ScrollPart::TrackBefore);
        QCOMPARE(l.PartAt(79), ScrollPart::TrackBefore);
        QCOMPARE(l.PartAt(80), ScrollPart::Thumb);
        QCOMPARE(l.PartAt(145), ScrollPart::Thumb);
        QCOMPARE(l.PartAt(146), ScrollPart::TrackAfter);
        QCOMPARE(l.PartAt(213), ScrollPart::SecondArrow);
        QCOMPARE(l.PartAt(226), ScrollPart::None);
    }

    void heldArrowRepeatsAfterTheDelayAndStopsAtTheEnd()
    {
        // Three steps below the maximum: one for the press and two for the repeat, after which the
        // next tick finds nothing left to do.
        bar_->setValue(97);
        Send(bar_.get(), QEvent::MouseButtonPress, QPoint(6, 220), Qt::LeftButton);
        QCOMPARE(bar_->value(), 98);  // once on the press
        QCOMPARE(timer_->IntervalMs(), 500);
        QCOMPARE(bar_->PressedPart(), ScrollPart::SecondArrow);
        QCOMPARE(bar_->Compose().pixelColor(6, 220), CellColor(1, 2));  // pressed row
        QVERIFY(timer_->Tick());  // the delay ends; nothing sent yet
        QCOMPARE(bar_->value(), 98);
        QCOMPARE(timer_->IntervalMs(), 100);
        QVERIFY(timer_->Tick());
        QCOMPARE(bar_->value(), 99);
        QVERIFY(timer_->Tick());
        QCOMPARE(bar_->value(), 100);
        // Tick() still returns true for the tick that stops the clock, so the end has to be read
        // from IsActive().
        QVERIFY(timer_->Tick());  // at the maximum: the clock stops
        QVERIFY(!timer_->IsActive());
        QCOMPARE(bar_->value(), 100);
        Send(bar_.get(), QEvent::MouseButtonRelease, QPoint(6, 220), Qt::NoButton);
        QCOMPARE(bar_->PressedPart(), ScrollPart::None);
    }

    void pointerOutsideThePartPausesTheRepeat()
    {
        Send(bar_.get(), QEvent::MouseButtonPress, QPoint(6, 220), Qt::LeftButton);
        // Uses up the initial delay; no step is taken, so the value stays at the 1 set by the
        // press.
        timer_->Tick();
        Send(bar_.get(), QEvent::MouseMove, QPoint(6, 180), Qt::LeftButton);
        // The button is still held, but the arrow goes back to its normal picture while the
        // pointer is elsewhere.
        QCOMPARE(bar_->Compose().pixelColor(6, 220), CellColor(1, 0));
        timer_->Tick();
        QCOMPARE(bar_->value(), 1);
        // Coming back resumes the repeat without a new delay: the very next tick steps to 2.
        Send(bar_.get(), QEvent::MouseMove, QPoint(6, 220), Qt::LeftButton);
        timer_->Tick();
        QCOMPARE(bar_->value(), 2);
        Send(bar_.get(), QEvent::MouseButtonRelease, QPoint(6, 220), Qt::NoButton);
        QVERIFY(!timer_->IsActive());
    }

    void heldTrackPagesUntilTheThumbReachesThePointer()
    {
        // Thumb at 13..79; pointer low in the track at 200.
        Send(bar_.get(), QEvent::MouseButtonPress, QPoint(6, 200), Qt::LeftButton);
        QCOMPARE(bar_->value(), 50);  // thumb now 80..146
        // The first of these two ticks ends the delay, and the second pages from 50 to 100.
        timer_->Tick();
        timer_->Tick();
        QCOMPARE(bar_->value(), 100);  // thumb 147..213: under the pointer
        timer_->Tick();
        QVERIFY(!timer_->IsActive());
        QCOMPARE(bar_->value(), 100);
    }

    void thumbDragFollowsAndClamps()
    {
        QSignalSpy moved(bar_.get(), &QAbstractSlider::sliderMoved);
        QSignalSpy released(bar_.get(), &QAbstractSlider::sliderReleased);
        Send(bar_.get(), QEvent::MouseButtonPress, QPoint(6, 20), Qt::LeftButton);
        QVERIFY(bar_->IsDragging());
        // movable = 200 - 66 = 134; 30 pixels -> 30 * 100 / 134 = 22
        Send(bar_.get(), QEvent::MouseMove, QPoint(6, 50), Qt::LeftButton);
        QCOMPARE(bar_->DragPosition(), 22);
        QCOMPARE(bar_->value(), 22);
        QCOMPARE(moved.count(), 1);
        // The point is 25 pixels below the thumb's start after a 30-pixel drag, well inside its 66
        // pixels, and must show the pressed picture.
        QCOMPARE(bar_->Compose().pixelColor(6, 13 + 30 + 25), CellColor(2, 2));
        Send(bar_.get(), QEvent::MouseMove, QPoint(6, 900), Qt::LeftButton);
        QCOMPARE(bar_->value(), 100);
        Send(bar_.get(), QEvent::MouseMove, QPoint(6, -900), Qt::LeftButton);
        QCOMPARE(bar_->value(), 0);
        Send(bar_.get(), QEvent::MouseMove, QPoint(6, -950), Qt::LeftButton);
        // The three reports are for 22, 100 and 0. The last move stays clamped at 0.
        QCOMPARE(moved.count(), 3);  // no report when the position does not change
        Send(bar_.get(), QEvent::MouseButtonRelease, QPoint(6, -950), Qt::NoButton);
        QCOMPARE(released.count(), 1);
        QVERIFY(!bar_->IsDragging());
        // -1 stands for no drag in progress.
        QCOMPARE(bar_->DragPosition(), -1);
    }

    void hoverLightsArrowsAndThumb()
    {
        Send(bar_.get(), QEvent::MouseMove, QPoint(6, 5), Qt::NoButton);
        QCOMPARE(bar_->HoverPart(), ScrollPart::FirstArrow);
        QCOMPARE(bar_->Compose().pixelColor(6, 5), CellColor(0, 1));
        Send(bar_.get(), QEvent::MouseMove, QPoint(6, 30), Qt::NoButton);
        QCOMPARE(bar_->Compose().pixelColor(6, 5), CellColor(0, 0));
        // Moving from the arrow to the thumb has to clear the old highlight as well as set the new
        // one.
        QCOMPARE(bar_->Compose().pixelColor(6, 30), CellColor(2, 1));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(bar_.get(), &leave);
        QCOMPARE(bar_->HoverPart(), ScrollPart::None);
        // The track cell is tiled below the thumb.
        QCOMPARE(bar_->Compose().pixelColor(6, 150), CellColor(3, 0));
    }

    void hidingStopsTheClock()
    {
        QWidget holder;
        bar_->setParent(&holder);
        holder.show();
        // Away from both ends, so the press has room to step and the clock is running when the bar
        // is hidden.
        bar_->setValue(50);
        Send(bar_.get(), QEvent::MouseButtonPress, QPoint(6, 5), Qt::LeftButton);
        QVERIFY(timer_->IsActive());
        holder.hide();
        QVERIFY(!timer_->IsActive());
        // The bar must leave the holder before the function ends: the holder deletes its children,
        // and bar_ would then delete the same bar a second time.
        bar_->setParent(nullptr);
    }

    void scrollAreaGetsSkinnedBars()
    {
        QScrollArea area;
        area.resize(200, 150);
        auto* content = new QLabel("content");
        // Larger than the 200 x 150 area in both directions, so both bars and the corner between
        // them are needed.
        content->setFixedSize(500, 600);
        area.setWidget(content);
        CSkinScrollWnd* skin = CSkinScrollWnd::Attach(&area, Sprite());
        QVERIFY(skin);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(area.verticalScrollBar(), skin->VerticalBar());
        QCOMPARE(skin->VerticalBar()->width(), 13);
        QCOMPARE(skin->HorizontalBar()->height(), 13);
        QVERIFY(skin->Corner()->isVisible());
        QCOMPARE(skin->Corner()->grab().toImage().pixelColor(6, 6), CellColor(8, 0));
        // A press on the lower track pages the content.
        CSkinScrollBar* bar = skin->VerticalBar();
        // 20 pixels from the end is just above the 13-pixel arrow, so the press falls on the
        // track. The release follows at once, before a repeat can start.
        Send(bar, QEvent::MouseButtonPress, QPoint(6, bar->height() - 20), Qt::LeftButton);
        Send(bar, QEvent::MouseButtonRelease, QPoint(6, bar->height() - 20), Qt::NoButton);
        QVERIFY(bar->value() > 0);
        // Checks that the area really scrolled: the content moves up by the bar's value.
        QCOMPARE(content->y(), -bar->value());
        QCOMPARE(CSkinScrollWnd::Attach(nullptr, Sprite()), nullptr);
    }

private:
    std::unique_ptr<CSkinScrollBar> bar_;
    // Not owned; the timer belongs to bar_ and lives no longer than it does.
    ManualRepeatTimer* timer_ = nullptr;
};

}  // namespace brevak

QTEST_MAIN(brevak::SkinScrollBarTest)
#include "SkinScrollBarTest.moc"
