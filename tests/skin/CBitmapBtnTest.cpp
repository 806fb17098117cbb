// Bitmap button: which picture shows, caption colours, hover tracking and toggle mode.
#include <QSignalSpy>
#include <QtTest>

#include "skin/CBitmapBtn.h"
#include "skin/SkinFixtureSupport.h"

using brevak::test::Solid;

namespace brevak {

namespace {

// Four sources side by side would be the usual sheet; here each state has its own colour.
const QColor kNormal(10, 10, 10), kHover(20, 20, 20), kPressed(30, 30, 30), kDisabled(40, 40, 40);

// Delivered straight to the button: the test platform drops moves to where the pointer already is.
void Move(QWidget* widget, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    // The button argument stays NoButton because a move changes no button; held goes into the
    // buttons mask, which is how a drag differs from a plain hover. Local and global positions
    // come from the same point, so a reported position can be checked against mapToGlobal.
    QMouseEvent event(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      Qt::NoButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

class CBitmapBtnTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before each test function and each data row, so no hover, toggle or down state
        // carries over from the last one.
        parent_ = std::make_unique<QWidget>();
        parent_->resize(200, 100);
        button_ = new CBitmapBtn(QRect(10, 10, 40, 20), parent_.get(), 1005);
        // The sources are 50 x 30 but the region asked for is 40 x 20, so the held picture is a
        // cut of each source, as large as the button.
        button_->SetBitmaps(0, 0, 40, 20, Solid(50, 30, kNormal), Solid(50, 30, kHover),
                            Solid(50, 30, kPressed), Solid(50, 30, kDisabled));
        parent_->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent_.get()));
    }
    // Deleting the parent deletes the button with it; button_ must not be used again until init
    // sets it anew.
    void cleanup() { parent_.reset(); }

    void choosesThePicture_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("toggleOn");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<int>("state");
        using S = CBitmapBtn::State;
        QTest::newRow("normal") << true << false << false << false << int(S::Normal);
        QTest::newRow("hover") << true << false << false << true << int(S::Hover);
        QTest::newRow("held") << true << false << true << true << int(S::Pressed);
        QTest::newRow("toggled on beats hover") << true << true << false << true << int(S::Pressed);
        QTest::newRow("disabled beats all") << false << true << true << true << int(S::Disabled);
    }
    void choosesThePicture()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, toggleOn);
        QFETCH(bool, down);
        QFETCH(bool, hover);
        QFETCH(int, state);
        // Hover comes first: a QWidget drops mouse events while it is disabled, so moving after
        // setEnabled(false) would fail the hover check in the disabled row.
        if (hover) {
            Move(button_, QPoint(5, 5));
            QVERIFY(button_->IsHovering());
        }
        button_->SetToggleMode(toggleOn);
        button_->SetToggledOn(toggleOn);
        button_->setDown(down);
        button_->setEnabled(enabled);
        QCOMPARE(int(button_->CurrentState()), state);
        // Indexed by the numeric state, so the order here has to match the State values: Normal,
        // Hover, Pressed, Disabled. The pixel read is the middle of the 40 x 20 button.
        const QColor colors[] = {kNormal, kHover, kPressed, kDisabled};
        QCOMPARE(button_->grab().toImage().pixelColor(20, 10), colors[state]);
    }

    void captionColourFollowsState()
    {
        button_->SetCaption("Apply");
        // The order differs from SetBitmaps: normal, hover, disabled, pressed. Red as the fourth
        // argument is what shows while the button is down, gray when it is disabled.
        button_->SetCaptionColors(Qt::white, Qt::yellow, Qt::gray, Qt::red);
        QCOMPARE(button_->CaptionColor(), QColor(Qt::white));
        button_->setDown(true);
        QCOMPARE(button_->CaptionColor(), QColor(Qt::red));
        button_->setDown(false);
        button_->setEnabled(false);
        QCOMPARE(button_->CaptionColor(), QColor(Qt::gray));
        button_->setEnabled(true);
        Move(button_, QPoint(5, 5));
        QCOMPARE(button_->CaptionColor(), QColor(Qt::yellow));
        // The caption is drawn over the picture.
        const QImage shot = button_->grab().toImage();
        // Looks for one clearly yellow pixel rather than a fixed place, since glyph shapes depend
        // on the font. The picture's greys go no higher than 40, so they cannot pass the limit of
        // 150.
        bool yellowSeen = false;
        for (int x = 0; x < shot.width() && !yellowSeen; ++x) {
            for (int y = 0; y < shot.height() && !yellowSeen; ++y) {
                const QColor c = shot.pixelColor(x, y);
                yellowSeen = c.red() > 150 && c.green() > 150 && c.blue() < 100;
            }
        }
        QVERIFY(yellowSeen);
    }

    void missingSourceKeepsThePicture()
    {
        // Null images leave the earlier picture of that state in place: Normal turns blue while
        // Hover keeps kHover from init.
        button_->SetBitmaps(0, 0, 40, 20, Solid(50, 30, Qt::blue), QImage(), QImage(), QImage());
        QCOMPARE(button_->Picture(CBitmapBtn::State::Normal).Base().pixelColor(0, 0),
                 QColor(Qt::blue));
        QCOMPARE(button_->Picture(CBitmapBtn::State::Hover).Base().pixelColor(0, 0), kHover);
        QCOMPARE(button_->Picture(CBitmapBtn::State::Hover).size(), QSize(40, 20));
        // Tab reaches the button; a click leaves the focus where it was.
        QCOMPARE(button_->focusPolicy(), Qt::TabFocus);
    }

    void holdingTheButtonOutsideKeepsTheRelease()
    {
        QSignalSpy clicked(button_, &QAbstractButton::clicked);
        QSignalSpy up(button_, &CBitmapBtn::LeftButtonUp);
        QSignalSpy moved(button_, &CBitmapBtn::MouseMoved);
        Move(button_, QPoint(5, 5));
        QVERIFY(button_->IsHovering());
        QTest::mousePress(button_, Qt::LeftButton, {}, QPoint(5, 5));
        // Moving off with the button held: hover goes, the release still comes here.
        Move(button_, QPoint(90, 5), Qt::LeftButton);
        QVERIFY(!button_->IsHovering());
        QCOMPARE(moved.last().at(0).toPoint(), button_->mapToGlobal(QPoint(90, 5)));
        QCOMPARE(button_->CurrentState(), CBitmapBtn::State::Normal);
        // Let go outside, the press gives no clicked, as is usual for a QAbstractButton, yet
        // LeftButtonUp is still sent. A caller that needs the end of a press has to listen to that
        // one.
        QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(90, 5));
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(up.count(), 1);
        // Released over it: a click and the button-up.
        QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(up.count(), 2);
    }

    void focusLossClearsHover()
    {
        Move(button_, QPoint(5, 5));
        QVERIFY(button_->IsHovering());
        // Sent directly, so the test needs no real focus change; the pointer has not moved, and
        // hover goes all the same.
        QFocusEvent event(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(button_, &event);
        QVERIFY(!button_->IsHovering());
    }

    void toggleModeAlternatesOnEachRelease()
    {
        button_->SetToggleMode(true);
        QSignalSpy clicked(button_, &QAbstractButton::clicked);
        QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(button_->IsToggledOn());
        QCOMPARE(button_->CurrentState(), CBitmapBtn::State::Pressed);
        // A move over the button does not disturb the toggled-on picture. After the second click
        // the pointer is still inside, so the state falls back to Hover and not to Normal.
        Move(button_, QPoint(6, 6));
        QCOMPARE(button_->CurrentState(), CBitmapBtn::State::Pressed);
        QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!button_->IsToggledOn());
        QCOMPARE(button_->CurrentState(), CBitmapBtn::State::Hover);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(button_->ControlId(), 1005);
    }

private:
    std::unique_ptr<QWidget> parent_;
    CBitmapBtn* button_ = nullptr;
};

}  // namespace brevak

QTEST_MAIN(brevak::CBitmapBtnTest)
#include "CBitmapBtnTest.moc"
