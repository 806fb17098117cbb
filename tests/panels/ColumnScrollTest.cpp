// The column's arithmetic: header positions, content height and scroll range for the open
// sections, and the wheel rule.
#include <QTest>

#include "panels/ColumnLayout.h"
#include "panels/WheelScroll.h"

using namespace brevak;

namespace {

// The panel sizes the build's skins give the eight sections.
const std::array<QSize, kColumnSections> kSizes = {
    QSize(242, 232), QSize(242, 190), QSize(242, 162), QSize(242, 133),
    QSize(242, 110), QSize(242, 110), QSize(242, 72),  QSize(242, 55)};

// Takes section numbers counted from 1 and sets flags counted from 0, so {1, 3} sets open[0] and
// open[2]. Numbers must lie in 1 to kColumnSections; there is no range check.
std::array<bool, kColumnSections> Open(const QList<int>& sections)
{
    std::array<bool, kColumnSections> open{};
    for (int s : sections) open[s - 1] = true;
    return open;
}

// -1 stands for an empty header rectangle, the mark of a section that is not shown.
QList<int> Tops(const ColumnGeometry& g)
{
    QList<int> tops;
    for (const QRect& r : g.headers) tops.append(r.isEmpty() ? -1 : r.top());
    return tops;
}

}  // namespace

class ColumnScrollTest : public QObject {
    Q_OBJECT

private slots:
    // Expected values follow from a 2-pixel top margin and 25 pixels per shown section, 20 of
    // header and 5 of gap, plus the panel's height if it is open. With DPI open, the second header
    // sits at 2 + 25 + 232 = 259. All open gives 2 + 8 * 25 + 1064 = 1266, and 1266 - 561 leaves a
    // range of 705.
    void layout_data()
    {
        QTest::addColumn<QList<int>>("open");
        QTest::addColumn<bool>("pad");
        QTest::addColumn<QList<int>>("tops");
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("range");  // scroll range in a 561-pixel page
        QTest::newRow("all closed, pad")
            << QList<int>{} << true << QList<int>{2, 27, 52, 77, 102, 127, 152, 177} << 202 << 0;
        QTest::newRow("all closed, no pad")
            << QList<int>{} << false << QList<int>{2, 27, -1, 52, 77, 102, 127, 152} << 177 << 0;
        QTest::newRow("DPI open") << QList<int>{1} << true
                                  << QList<int>{2, 259, 284, 309, 334, 359, 384, 409} << 434 << 0;
        QTest::newRow("DPI and lighting open")
            << QList<int>{1, 2} << true << QList<int>{2, 259, 474, 499, 524, 549, 574, 599} << 624
            << 63;
        // The flag of the hidden pad section is still set, yet its 162 pixels must not count: the
        // result equals "all closed, no pad".
        QTest::newRow("pad open, then pad gone")
            << QList<int>{3} << false << QList<int>{2, 27, -1, 52, 77, 102, 127, 152} << 177 << 0;
        // Nothing lies below the last section, so the tops stay put and just the content grows,
        // 202 + 55.
        QTest::newRow("last open")
            << QList<int>{8} << true << QList<int>{2, 27, 52, 77, 102, 127, 152, 177} << 257 << 0;
        QTest::newRow("all open") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << true
                                  << QList<int>{2, 259, 474, 661, 819, 954, 1089, 1186} << 1266
                                  << 705;
    }

    void layout()
    {
        QFETCH(QList<int>, open);
        QFETCH(bool, pad);
        QFETCH(QList<int>, tops);
        QFETCH(int, content);
        QFETCH(int, range);
        const ColumnGeometry g = ComputeColumn(kSizes, Open(open), pad);
        QCOMPARE(Tops(g), tops);
        QCOMPARE(g.contentHeight, content);
        // The scroll height is never less than the page in these rows: content of 202 still gives
        // 561, hence a range of 0 and not a negative one.
        QCOMPARE(ColumnScrollHeight(g.contentHeight, 561) - 561, range);
        for (int i = 0; i < kColumnSections; ++i) {
            const bool shown = !g.headers[i].isEmpty();
            // Checks both directions: a panel has a rectangle exactly when its header is shown and
            // its section is open.
            QCOMPARE(g.panels[i].isEmpty(), !(shown && open.contains(i + 1)));
            if (!g.panels[i].isEmpty()) {
                // QRect::bottom() is the last row inside the rectangle, so the panel starts one
                // below it: a header at 2 ends at 21 and its panel begins at 22.
                QCOMPARE(g.panels[i].top(), g.headers[i].bottom() + 1);
                QCOMPARE(g.panels[i].size(), kSizes[i]);
            }
            if (shown)
                QCOMPARE(g.headers[i].size(), QSize(242, 20));
        }
    }

    // Each line is worth 20 pixels, with at least three lines per notch, so 0 and 1 line both give
    // 60. One screen per notch uses the page height instead: 2 * 561 = 1122. A negative result
    // scrolls down.
    void wheelRule_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("notches");
        QTest::addColumn<int>("pixels");
        QTest::newRow("3 lines, one notch down") << 3 << -1 << -60;
        QTest::newRow("3 lines, one notch up") << 3 << 1 << 60;
        QTest::newRow("9 lines") << 9 << -1 << -180;
        QTest::newRow("6 lines") << 6 << 1 << 120;
        QTest::newRow("1 line") << 1 << 1 << 60;
        QTest::newRow("3 lines, two notches at once") << 3 << 2 << 120;
        QTest::newRow("0 lines still moves") << 0 << 1 << 60;
        QTest::newRow("one screen per notch") << kOneScreenPerNotch << -2 << -1122;
        QTest::newRow("no notch") << 3 << 0 << 0;
    }

    void wheelRule()
    {
        QFETCH(int, lines);
        QFETCH(int, notches);
        QFETCH(int, pixels);
        QCOMPARE(WheelScrollPixels(lines, notches, 561, kColumnLineStep), pixels);
    }

    // A notch is 120 units. 30 + 30 + 30 + 40 makes 130, which is one notch with 10 kept. Without
    // dropping those 10 on reversal, the two steps of -60 would reach just -110 and give no notch.
    void smallDeltasMakeWholeNotches()
    {
        WheelNotches n;
        QCOMPARE(n.Add(30), 0);
        QCOMPARE(n.Add(30), 0);
        QCOMPARE(n.Add(30), 0);
        QCOMPARE(n.Add(40), 1);
        QCOMPARE(n.Pending(), 10);
        QCOMPARE(n.Add(-60), 0);  // the other way: what was kept is dropped
        QCOMPARE(n.Add(-60), -1);
        QCOMPARE(n.Add(360), 3);
        QCOMPARE(n.Pending(), 0);
    }
};

QTEST_MAIN(ColumnScrollTest)
#include "ColumnScrollTest.moc"
