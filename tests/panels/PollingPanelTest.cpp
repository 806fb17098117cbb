// The polling-rate dial through clicks at the panel's pixels.
#include <QTest>

#include "PanelSupport.h"
#include "panels/CDlgUSBReportRate.h"

using namespace brevak;
using namespace brevak::test;

class PollingPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Points are offsets from the dial's centre (121, 66). Clockwise from the upper right the
    // quadrants store 1, 2, 4 and 8, the interval in milliseconds: 1000 / 4 gives 250 Hz.
    void clickOnTheRingPicksTheQuadrant_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("code");  // 0: unchanged
        QTest::newRow("upper right 1000 Hz") << QPoint(121 + 40, 66 - 10) << 1;
        QTest::newRow("lower right 500 Hz") << QPoint(121 + 30, 66 + 30) << 2;
        QTest::newRow("lower left 250 Hz") << QPoint(121 - 30, 66 + 30) << 4;
        QTest::newRow("upper left 125 Hz") << QPoint(121 - 45, 66 - 20) << 8;
        // The distance is just over 35 pixels, which still counts as on the ring; the point 28
        // pixels out below does not.
        QTest::newRow("inner edge 35") << QPoint(121 - 35, 66 - 1) << 8;
        QTest::newRow("centre") << QPoint(121, 66) << 0;
        QTest::newRow("inside the ring") << QPoint(121 + 20, 66 - 20) << 0;
        QTest::newRow("outside the ring") << QPoint(121 + 50, 66 - 41) << 0;
        // A point exactly on an axis lies between two quadrants and picks neither.
        QTest::newRow("straight below") << QPoint(121, 66 + 50) << 0;
        QTest::newRow("straight left") << QPoint(121 - 50, 66) << 0;
    }

    void clickOnTheRingPicksTheQuadrant()
    {
        QFETCH(QPoint, at);
        QFETCH(int, code);
        PanelFixture f;
        f.Working().reportInterval = 4;
        CDlgUSBReportRate panel(f.Context(), nullptr);
        panel.show();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, at);
        QCOMPARE(int(f.Working().reportInterval), code ? code : 4);
        // A click writes only the working record; the applied copy keeps the 2 that the fixture
        // committed.
        QCOMPARE(int(f.settings.Applied().reportInterval), 2);
    }

    void paintShowsTheRecordsRateAndMendsAZero()
    {
        PanelFixture f;
        CDlgUSBReportRate panel(f.Context(), nullptr);
        panel.resize(panel.ImageSize());
        QCOMPARE(panel.ImageSize(), QSize(242, 133));
        f.Working().reportInterval = 0;
        const QImage zero = panel.Compose();
        // Painting itself replaces a 0 in the record by 2, so the second picture below is composed
        // from 2 and must match the first.
        QCOMPARE(int(f.Working().reportInterval), 2);
        QCOMPARE(zero, panel.Compose());
        f.Working().reportInterval = 1;
        const QImage fast = panel.Compose();
        QVERIFY(fast != zero);
        f.Working().reportInterval = 3;  // no picture of its own: the bare dial
        const QImage bare = panel.Compose();
        QVERIFY(bare != fast && bare != zero);
        // Unlike 0, an interval without a picture is left in the record.
        QCOMPARE(int(f.Working().reportInterval), 3);
        SaveRender(fast, QStringLiteral("polling-1000"));
    }

    void worksWithoutItsSkins()
    {
        // With no pictures to load, the panel must still have its size and find the clicked
        // quadrant.
        PanelFixture f("EN", QStringLiteral("/nonexistent-skins"));
        CDlgUSBReportRate panel(f.Context(), nullptr);
        QCOMPARE(panel.ImageSize(), QSize(242, 133));
        panel.show();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(121 - 30, 66 + 30));
        QCOMPARE(int(f.Working().reportInterval), 4);
    }
};

QTEST_MAIN(PollingPanelTest)
#include "PollingPanelTest.moc"
