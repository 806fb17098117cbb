// The 2x twins of the skin images: drawn on dense surfaces, and the 1x image drawn scaled where a
// twin is missing or unusable.
#include <QPainter>
#include <QtTest>

#include "skin/SkinBitmap.h"
#include "skin/SkinFixtureSupport.h"
#include "skin/SkinImages.h"

using brevak::test::Solid;
using brevak::test::TempSkins;

namespace brevak {

namespace {

// A 2 x 1 picture: left half red, right half green (at any density).
QImage Halves(int scale)
{
    QImage image = Solid(2 * scale, scale, Qt::red);
    QPainter(&image).fillRect(scale, 0, scale, scale, Qt::green);
    return image;
}

// What a surface of the given ratio shows after drawing name at logical (1, 1).
QImage DrawnAt(SkinImages& skins, const QString& name, qreal ratio)
{
    QImage surface = SurfaceForRatio(QSize(4, 3), ratio, Qt::blue);
    QPainter p(&surface);
    skins.DrawSkinImage(p, name, 1, 1);
    p.end();
    return surface;
}

}  // namespace

class SkinDensityTest : public QObject {
    Q_OBJECT
private slots:
    void drawsTheSetOfTheRatio_data()
    {
        QTest::addColumn<QString>("twin");  // file written beside "a.png"; empty: none
        QTest::addColumn<QImage>("twinImage");
        QTest::addColumn<bool>("twinUsed");
        QTest::newRow("twin") << "a@2x.png" << Halves(2) << true;
        QTest::newRow("twin in another case") << "A@2X.png" << Halves(2) << true;
        QTest::newRow("no twin: 1x drawn scaled") << QString() << QImage() << false;
        QTest::newRow("twin of the wrong size") << "a@2x.png" << Halves(3) << false;
    }

    void drawsTheSetOfTheRatio()
    {
        QFETCH(QString, twin);
        QFETCH(QImage, twinImage);
        QFETCH(bool, twinUsed);
        TempSkins folder;
        folder.Write("a.png", Halves(1));
        if (!twin.isEmpty()) {
            // The twin's bottom row is marked, so it shows when the twin is drawn.
            QPainter(&twinImage).fillRect(0, twinImage.height() - 1, 1, 1, Qt::white);
            folder.Write(twin, twinImage);
        }
        SkinImages skins(folder.Dir());

        // 1x: the 1x image, one pixel per pixel.
        const QImage plain = DrawnAt(skins, "Skins\\a.png", 1);
        QCOMPARE(plain.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(plain.pixelColor(2, 1), QColor(Qt::green));
        QCOMPARE(plain.pixelColor(3, 1), QColor(Qt::blue));

        // 2x: logical (1, 1) is device (2, 2); the picture covers 4 x 2 device pixels, never
        // nothing, whichever set it comes from.
        const QImage dense = DrawnAt(skins, "Skins\\a.png", 2);
        QCOMPARE(dense.size(), QSize(8, 6));
        QCOMPARE(dense.pixelColor(1, 1), QColor(Qt::blue));
        QCOMPARE(dense.pixelColor(3, 2), QColor(Qt::red));
        QCOMPARE(dense.pixelColor(4, 3), QColor(Qt::green));
        QCOMPARE(dense.pixelColor(6, 3), QColor(Qt::blue));
        QCOMPARE(dense.pixelColor(2, 3), twinUsed ? QColor(Qt::white) : QColor(Qt::red));
    }

    // At 150 % the twin is brought down with filtering, and stays inside its logical box.
    void fractionalRatioStaysInItsBox()
    {
        TempSkins folder;
        folder.Write("a.png", Halves(1));
        folder.Write("a@2x.png", Halves(2));
        SkinImages skins(folder.Dir());
        const QImage shown = DrawnAt(skins, "a.png", 1.5);
        QCOMPARE(shown.size(), QSize(6, 5));
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(5, 4), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(2, 2).red(), 255);
        QCOMPARE(shown.pixelColor(3, 2).green(), 255);
    }

    // Held bitmaps (button pictures, marker strips) carry the twin and keep it through cuts.
    void heldBitmapsKeepTheTwinThroughRegionCopies()
    {
        TempSkins folder;
        folder.Write("a.png", Halves(1));
        folder.Write("a@2x.png", Halves(2));
        SkinImages skins(folder.Dir());
        skins.SetAlwaysDense(true);
        const SkinBitmap whole = skins.BitmapFromImage(u"a.png");
        QCOMPARE(whole.size(), QSize(2, 1));
        QCOMPARE(whole.Dense().size(), QSize(4, 2));
        QCOMPARE(whole.ForRatio(1).size(), QSize(2, 1));
        QCOMPARE(whole.ForRatio(1.25).devicePixelRatio(), 2.0);

        SkinBitmap right;
        CopyBitmapRegion(right, whole, 1, 0, 2, 1);
        QCOMPARE(right.size(), QSize(1, 1));
        QCOMPARE(right.Base().pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(right.Dense().size(), QSize(2, 2));
        QCOMPARE(right.Dense().pixelColor(1, 1), QColor(Qt::green));

        QImage surface = SurfaceForRatio(QSize(1, 1), 2, Qt::blue);
        QPainter p(&surface);
        DrawBitmapPart(p, QRectF(0, 0, 1, 1), whole, QRectF(1, 0, 1, 1));
        p.end();
        QCOMPARE(surface.pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(surface.pixelColor(1, 1), QColor(Qt::green));
    }

    // A plain desktop does not pay for the twins.
    void oneXScreensReadNoTwin()
    {
        TempSkins folder;
        folder.Write("a.png", Halves(1));
        folder.Write("a@2x.png", Halves(2));
        SkinImages skins(folder.Dir());
        QVERIFY(!skins.WantsDense());  // the offscreen screen runs at 1
        QVERIFY(skins.BitmapFromImage(u"a.png").Dense().isNull());
    }

    void twinFollowsChangesOnDisk()
    {
        TempSkins folder;
        folder.Write("a.png", Halves(1));
        SkinImages skins(folder.Dir());
        QCOMPARE(DrawnAt(skins, "a.png", 2).pixelColor(2, 3), QColor(Qt::red));
        QImage twin = Halves(2);
        QPainter(&twin).fillRect(0, 1, 1, 1, Qt::white);
        folder.Write("a@2x.png", twin);
        QTRY_COMPARE_WITH_TIMEOUT(DrawnAt(skins, "a.png", 2).pixelColor(2, 3), QColor(Qt::white),
                                  5000);
    }
};

}  // namespace brevak

QTEST_MAIN(brevak::SkinDensityTest)
#include "SkinDensityTest.moc"
