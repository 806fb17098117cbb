// Slider markers: value and fill arithmetic, clamping, and reporting only on release.
#include <QSignalSpy>
#include <QtTest>

#include "skin/CDMarker.h"
#include "skin/SkinFixtureSupport.h"

using brevak::test::Solid;

namespace brevak {

// Tests build their markers on the stack as children of the shared parent. The markers are
// destroyed when the test returns, before cleanup() resets the parent, so the parent never deletes
// them itself.
class CDMarkerTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        parent_ = std::make_unique<QWidget>();
        parent_->resize(400, 300);
    }
    void cleanup() { parent_.reset(); }

    // Pointer positions are in the parent's coordinates, as the arithmetic takes them.
    void horizontalValueFromPointer_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("expected");
        // Placement x 20..120 (width 100), range 0..10.
        QTest::newRow("left edge") << 20 << 0;
        QTest::newRow("left of the rectangle") << -50 << 0;
        QTest::newRow("truncates toward zero") << 39 << 1;  // 10 * 19 / 100
        QTest::newRow("middle") << 70 << 5;
        QTest::newRow("right edge") << 120 << 10;
        // Unclamped, this would be 10 * 880 / 100 = 88.
        QTest::newRow("far right, clamped") << 900 << 10;
    }
    void horizontalValueFromPointer()
    {
        QFETCH(int, x);
        QFETCH(int, expected);
        // No SetRange() call, so this also relies on the default range 0..10.
        CDMarker marker(QRect(20, 40, 100, 8), parent_.get(), 7);
        QCOMPARE(marker.ValueAt(QPoint(x, 44)), expected);
    }

    // The vertical value grows upwards: it is the minimum plus the span times the distance from
    // the bottom edge, divided by the height, in whole numbers.
    void verticalValueFromPointer_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("expected");
        // Placement y 30..200 (height 170), range 1..180.
        QTest::newRow("85 above the bottom") << 115 << 90;  // 1 + 179 * 85 / 170
        QTest::newRow("bottom edge") << 200 << 1;
        // The distance is -90, which gives 1 - 94 = -93 before clamping to the minimum.
        QTest::newRow("below the bottom") << 290 << 1;
        QTest::newRow("top edge") << 30 << 180;
        // The distance is 240, which gives 1 + 252 = 253 before clamping to the maximum.
        QTest::newRow("above the top") << -40 << 180;
        QTest::newRow("one above the bottom") << 199 << 2;  // 1 + 179 / 170
    }
    void verticalValueFromPointer()
    {
        QFETCH(int, y);
        QFETCH(int, expected);
        CDMarkerV marker(QRect(10, 30, 7, 170), parent_.get(), 3);
        marker.SetRange(1, 180);
        QCOMPARE(marker.ValueAt(QPoint(12, y)), expected);
    }

    void setValueClampsDifferently_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        // Range 5..50 for both.
        QTest::newRow("inside") << 17 << 17 << 17;
        QTest::newRow("bounds") << 50 << 50 << 50;
        QTest::newRow("below") << 2 << 5 << 5;
        // Here the two classes part: a value over the maximum sends the horizontal marker back to
        // its minimum, 5, while the vertical one stops at its maximum, 50.
        QTest::newRow("above") << 60 << 5 << 50;
    }
    void setValueClampsDifferently()
    {
        QFETCH(int, value);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        CDMarker h(QRect(0, 0, 100, 8), parent_.get(), 1);
        CDMarkerV v(QRect(0, 10, 8, 100), parent_.get(), 2);
        QSignalSpy hSpy(&h, &CDMarkerBase::DMarkerChanged);
        QSignalSpy vSpy(&v, &CDMarkerBase::DMarkerChanged);
        // The range comes before the value, since SetValue() clamps to the range in force; 17
        // would otherwise meet the default 0..10.
        h.SetRange(5, 50);
        v.SetRange(5, 50);
        h.SetValue(value);
        v.SetValue(value);
        QCOMPARE(h.Value(), horizontal);
        QCOMPARE(v.Value(), vertical);
        // Setting a range or a value from code emits nothing; the signal is kept for the user's
        // release.
        QCOMPARE(hSpy.count() + vSpy.count(), 0);
    }

    // The fill divides by the range less one, here 9 rather than 10, so it is already full at 9.
    // At 10 the horizontal width becomes 100 * 10 / 9 = 111, past the control, while the vertical
    // height is held at 100.
    void fillExtent_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("width");   // CDMarker, w = 100, range 0..10
        QTest::addColumn<int>("height");  // CDMarkerV, h = 100, range 0..10
        QTest::newRow("minimum") << 0 << 0 << 0;
        QTest::newRow("divisor one short of the range") << 3 << 33 << 33;  // 100 * 3 / 9
        QTest::newRow("full one step early") << 9 << 100 << 100;
        QTest::newRow("maximum overshoots, vertical capped") << 10 << 111 << 100;
    }
    void fillExtent()
    {
        QFETCH(int, value);
        QFETCH(int, width);
        QFETCH(int, height);
        CDMarker h(QRect(0, 0, 100, 8), parent_.get(), 1);
        CDMarkerV v(QRect(0, 10, 8, 100), parent_.get(), 2);
        h.SetValue(value);
        v.SetValue(value);
        QCOMPARE(h.FillRect(), QRect(0, 0, width, 8));
        // The vertical fill stands on the bottom edge: value 3 gives height 33 and top 67. Both
        // rectangles are in the control's own coordinates, so the marker's y of 10 in the parent
        // does not appear.
        QCOMPARE(v.FillRect(), QRect(0, 100 - height, 8, height));
    }

    void paintsFillOverBackground()
    {
        CDMarker h(QRect(0, 0, 10, 2), parent_.get(), 1);
        CDMarkerV v(QRect(0, 10, 2, 10), parent_.get(), 2);
        const QImage fill = Solid(20, 20, QColor(255, 0, 0));
        const QImage background = Solid(20, 20, QColor(0, 0, 255));
        h.SetBitmaps(0, 0, 10, 2, background, fill);
        v.SetBitmaps(0, 0, 2, 10, background, fill);
        h.SetValue(3);  // width 10 * 3 / 9 = 3
        v.SetValue(3);  // height 3, from the bottom
        const QImage hPicture = h.Compose();
        // A width of 3 covers columns 0 to 2, so columns 2 and 3 lie on either side of the edge.
        QCOMPARE(hPicture.pixel(2, 1), qRgb(255, 0, 0));
        QCOMPARE(hPicture.pixel(3, 1), qRgb(0, 0, 255));
        const QImage vPicture = v.Compose();
        // A height of 3 in a 10 pixel control covers rows 7 to 9, so row 6 is still background.
        QCOMPARE(vPicture.pixel(0, 7), qRgb(255, 0, 0));
        QCOMPARE(vPicture.pixel(0, 6), qRgb(0, 0, 255));
        // A missing source keeps the picture it had.
        h.SetBitmaps(0, 0, 10, 2, QImage(), Solid(20, 20, Qt::green));
        // Column 9 lies outside the fill and must still show the old blue background, while the
        // fill has changed to green.
        QCOMPARE(h.Compose().pixel(9, 0), qRgb(0, 0, 255));
        QCOMPARE(h.Compose().pixel(0, 0), QColor(Qt::green).rgb());
    }

    void reportsOnlyOnRelease()
    {
        CDMarkerV marker(QRect(10, 30, 7, 170), parent_.get(), 42);
        marker.SetRange(1, 180);
        QSignalSpy spy(&marker, &CDMarkerBase::DMarkerChanged);
        // Control coordinates: the bottom is y = 170.
        QTest::mousePress(&marker, Qt::LeftButton, {}, QPoint(3, 160));
        QVERIFY(marker.IsDragging());
        QTest::mouseMove(&marker, QPoint(3, 100));
        // y = 100 is 70 above the bottom, so the value is 1 + 12530 / 170 = 74.
        QCOMPARE(marker.Value(), 1 + 179 * 70 / 170);
        // Far below the control the drag goes on and the value is clamped to the minimum.
        QTest::mouseMove(&marker, QPoint(3, 400));
        QCOMPARE(marker.Value(), 1);
        QCOMPARE(spy.count(), 0);
        // The release position sets the value once more: the last move left 1, but 85 above the
        // bottom gives 90. In the parent's coordinates this is y = 115, the same case as in the
        // vertical table.
        QTest::mouseRelease(&marker, Qt::LeftButton, {}, QPoint(3, 85));
        QVERIFY(!marker.IsDragging());
        QCOMPARE(spy.count(), 1);
        // The signal carries the value first, then the control id.
        QCOMPARE(spy.at(0).at(0).toInt(), 90);
        QCOMPARE(spy.at(0).at(1).toInt(), 42);
        QCOMPARE(marker.Value(), 90);
    }

    void lostDragMakesNoReport_data()
    {
        QTest::addColumn<int>("loss");
        QTest::newRow("focus") << int(QEvent::FocusOut);
        QTest::newRow("mouse grab") << int(QEvent::UngrabMouse);
    }
    void lostDragMakesNoReport()
    {
        QFETCH(int, loss);
        CDMarker marker(QRect(20, 40, 100, 8), parent_.get(), 7);
        QSignalSpy spy(&marker, &CDMarkerBase::DMarkerChanged);
        QTest::mousePress(&marker, Qt::LeftButton, {}, QPoint(10, 4));
        // x = 60 of 100 gives 10 * 60 / 100 = 6, the value that must survive the loss.
        QTest::mouseMove(&marker, QPoint(60, 4));
        if (loss == QEvent::FocusOut) {
            // Qt hands a focus-out to its handler as a QFocusEvent, so that type is needed; the
            // ungrab carries no data and a plain QEvent will do.
            QFocusEvent event(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(&marker, &event);
        } else {
            QEvent event(QEvent::UngrabMouse);
            QCoreApplication::sendEvent(&marker, &event);
        }
        QVERIFY(!marker.IsDragging());
        QCOMPARE(marker.Value(), 6);  // the dragged value stays shown
        // With the drag still alive, this release would set 9 and report it.
        QTest::mouseRelease(&marker, Qt::LeftButton, {}, QPoint(90, 4));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(marker.Value(), 6);
    }

    void disabledMarkerIgnoresThePointer()
    {
        CDMarker marker(QRect(20, 40, 100, 8), parent_.get(), 7);
        marker.setEnabled(false);
        QSignalSpy spy(&marker, &CDMarkerBase::DMarkerChanged);
        // On an enabled marker this click would give 8, so a value of 0 shows it was ignored.
        QTest::mouseClick(&marker, Qt::LeftButton, {}, QPoint(80, 4));
        QCOMPARE(marker.Value(), 0);
        QCOMPARE(spy.count(), 0);
    }

    void degenerateGeometryDoesNotDivideByZero()
    {
        // With a width of 0 there is nothing to divide by, and the minimum is returned.
        CDMarker flat(QRect(5, 5, 0, 8), parent_.get(), 1);
        QCOMPARE(flat.ValueAt(QPoint(50, 5)), 0);
        CDMarkerV narrow(QRect(5, 5, 8, 100), parent_.get(), 2);
        // With the range 0..1 the fill divisor, the range less one, is 0; the maximum must then
        // show as a full fill.
        narrow.SetRange(0, 1);
        narrow.SetValue(1);
        QCOMPARE(narrow.FillRect().height(), 100);
    }

private:
    std::unique_ptr<QWidget> parent_;
};

}  // namespace brevak

QTEST_MAIN(brevak::CDMarkerTest)
#include "CDMarkerTest.moc"
