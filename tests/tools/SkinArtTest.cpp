// The pictures say what the windows need: overlays on the mouse, lit dial quadrants and segments.
#include <QPainter>
#include <QTest>
#include <cmath>

#include "SkinSupport.h"

using skintest::LoadSkin;

namespace {

// Where the main window draws the views and each overlay (image 1..7).
const QPoint kFrontAt(395, 65), kSideAt(290, 226);
const QPoint kFrontOverlays[] = {{350, 102}, {550, 102}, {498, 190}, {350, 247},
                                 {350, 315}, {498, 250}, {498, 285}};
const QPoint kSideOverlays[] = {{400, 155}, {335, 155}, {415, 250}, {490, 270},
                                {545, 265}, {460, 158}, {487, 158}};

bool Lit(QColor c)
{
    return c.red() > 80 && c.red() > 1.8 * c.green() && c.red() > 1.8 * c.blue();
}

// Mean colour of the 3 x 3 pixels around p.
QColor Sample(const QImage& image, QPointF p)
{
    int r = 0, g = 0, b = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = image.pixelColor(int(p.x()) + dx, int(p.y()) + dy);
            r += c.red();
            g += c.green();
            b += c.blue();
        }
    }
    return QColor(r / 9, g / 9, b / 9);
}

// Total red light an image adds (red times coverage).
double RedLight(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += c.red() * c.alphaF();
        }
    }
    return sum;
}

}  // namespace

class SkinArtTest : public QObject {
    Q_OBJECT

private slots:
    void overlaysSitOnTheMouse_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("image");
        for (int k = 1; k <= 7; ++k) {
            QTest::addRow("front %d", k) << "Front" << k;
            QTest::addRow("side %d", k) << "Side" << k;
        }
    }

    // The glowing state is drawn where the mouse picture is, and it glows more than the normal one.
    void overlaysSitOnTheMouse()
    {
        QFETCH(QString, view);
        QFETCH(int, image);
        const bool front = view == "Front";
        const QString letter = front ? "F" : "S";
        const QImage over =
            LoadSkin(QStringLiteral("Mouse/%1/%2-%3-over.png").arg(view, letter).arg(image));
        const QImage normal =
            LoadSkin(QStringLiteral("Mouse/%1/%2-%3-normal.png").arg(view, letter).arg(image));
        const QImage mouse = LoadSkin(QStringLiteral("Mouse/%1/Mouse%1.png").arg(view));
        QVERIFY(!over.isNull() && !normal.isNull() && !mouse.isNull());
        QVERIFY(RedLight(over) > 1.5 * RedLight(normal));

        // Centre of the fully drawn pixels of the over image, in window pixels.
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < over.height(); ++y) {
            for (int x = 0; x < over.width(); ++x) {
                if (over.pixelColor(x, y).alpha() > 200) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        QVERIFY(n > 20);
        const QPoint at = (front ? kFrontOverlays : kSideOverlays)[image - 1];
        const QPoint centre = at + QPoint(int(sx / n), int(sy / n));
        const QPoint inMouse = centre - (front ? kFrontAt : kSideAt);
        QVERIFY2(mouse.rect().contains(inMouse),
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
        QVERIFY2(mouse.pixelColor(inMouse).alpha() > 0,
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    }

    // Upper right 1000, lower right 500, lower left 250, upper left 125; dial centre (121, 66)
    // in the panel, drawn at (57, 5).
    void pollingDialLightsItsQuadrantOnly_data()
    {
        QTest::addColumn<int>("hz");
        for (int hz : {1000, 500, 250, 125}) {
            QTest::addRow("%d Hz", hz) << hz;
        }
    }

    void pollingDialLightsItsQuadrantOnly()
    {
        QFETCH(int, hz);
        const QImage dial = LoadSkin(QStringLiteral("USBReportRate/%1HZ.png").arg(hz));
        QVERIFY(!dial.isNull());
        const QPointF centre(121 - 57, 66 - 5);
        const struct {
            int hz;
            double dx, dy;
        } quadrants[] = {{1000, 1, -1}, {500, 1, 1}, {250, -1, 1}, {125, -1, -1}};
        for (const auto& q : quadrants) {
            // Inside the clickable ring (35..64), off the diagonal where the label sits.
            const double a = std::atan2(q.dy, q.dx) + 0.35;
            const QPointF p = centre + QPointF(std::cos(a), std::sin(a)) * 52;
            QCOMPARE(Lit(Sample(dial, p)), q.hz == hz);
        }
    }

    // Segment k is lit exactly when k <= the image's code; each sample angle is one that a click
    // maps to k (code = 12 - angle / 18, angles of 175 and more count as 185).
    void speedRingLightsOneSegmentPerStep_data()
    {
        QTest::addColumn<int>("code");
        for (int code = 1; code <= 11; ++code) {
            QTest::addRow("%d", code) << code;
        }
    }

    void speedRingLightsOneSegmentPerStep()
    {
        QFETCH(int, code);
        const QImage dial = LoadSkin(QStringLiteral("MouseAttribute/Speed/%1.png").arg(code));
        QVERIFY(!dial.isNull());
        const QPointF centre(121 - 50, 91 - 20);
        for (int k = 1; k <= 11; ++k) {
            const double degrees = k == 1 ? 177.5 : k == 2 ? 168.5 : (12 - k) * 18.0 - 9;
            const int clicked = std::min(11, int(12 - (degrees >= 175 ? 185 : degrees) / 18));
            QCOMPARE(clicked, k);
            const double a = degrees * M_PI / 180;
            const QPointF p = centre + QPointF(std::cos(a), -std::sin(a)) * 57;
            QVERIFY2(Lit(Sample(dial, p)) == (k <= code), qPrintable(QString::number(k)));
        }
    }

    // The lamps and options read differently when on.
    void onAndOffImagesDiffer_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::newRow("lamp") << "Enable.png"
                              << "Disable.png";
        QTest::newRow("wheel option") << "MouseAttribute/ScrollSpeed/Enable.png"
                                      << "MouseAttribute/ScrollSpeed/Disable.png";
        QTest::newRow("check") << "PaneMakingTick.png"
                               << "Pane.png";
        QTest::newRow("macro check") << "MacroManagement/PaneMakingTick.png"
                                     << "MacroManagement/Pane.png";
        QTest::newRow("window button") << "button-close-over.png"
                                       << "button-close-normal.png";
        QTest::newRow("drop-down") << "ButtonAssignment/DropdownBox-over.png"
                                   << "ButtonAssignment/DropdownBox-normal.png";
    }

    void onAndOffImagesDiffer()
    {
        QFETCH(QString, on);
        QFETCH(QString, off);
        const QImage a = LoadSkin(on), b = LoadSkin(off);
        QVERIFY(!a.isNull() && !b.isNull());
        QCOMPARE(a.size(), b.size());
        QVERIFY(RedLight(a) > 1.3 * RedLight(b));
    }
};

QTEST_MAIN(SkinArtTest)
#include "SkinArtTest.moc"
