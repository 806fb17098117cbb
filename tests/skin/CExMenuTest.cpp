// Owner-drawn menus: item metrics, colours, and the frame every popup menu gets.
#include <QAction>
#include <QApplication>
#include <QtTest>

#include "skin/CExMenu.h"
#include "skin/MenuFrameStyle.h"

namespace brevak {

namespace {

// The outer frame and the highlight share one colour, so highlight checks must sample well inside
// an item, not at the menu's edge.
const QColor kOuter(143, 32, 32), kInner(111, 41, 41), kHighlight(143, 32, 32);

// Uses popup(), which returns at once where exec() would block. A null image means the window
// never appeared, so callers check for it; they also hide the menu, which stays open here.
QImage Shot(QMenu& menu)
{
    menu.popup(QPoint(0, 0));
    if (!QTest::qWaitForWindowExposed(&menu)) {
        return {};
    }
    return menu.grab().toImage();
}

}  // namespace

// The menu hook goes in once, before the first test, and changes the application's style, so every
// menu made below is drawn with it.
class CExMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The text pixels below need a real font behind the default face (scripts/deps).
        if (!QFontMetrics(QApplication::font()).inFontUcs4('A'))
            QFAIL("no font for the menu text: install fonts-liberation (scripts/deps)");
        InstallMenuHook();
    }

    // Height depends on the id alone: 0 is a separator, 1 a hidden entry, the rest full rows.
    // Width is the menu's for each id, even those never appended: 96 for the 12 characters of the
    // text, 8 apiece.
    void measuresItems_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("height");
        QTest::newRow("separator") << 0 << 5;
        QTest::newRow("hidden id") << 1 << 0;
        QTest::newRow("command") << 32771 << 20;
    }
    void measuresItems()
    {
        QFETCH(int, id);
        QFETCH(int, height);
        CExMenu menu;
        menu.AppendItem(32771, "Twelve chars");
        QCOMPARE(menu.MeasureItem(id), QSize(96, height));
    }

    void widthFollowsTheWidestTextUnlessSet()
    {
        CExMenu menu;
        menu.AppendItem(10, "Short");
        menu.AppendItem(11, "Twelve chars");
        menu.AppendItem(12, "Mid");
        QCOMPARE(menu.ItemWidth(), 96);
        QVERIFY(menu.sizeHint().width() >= 96);
        // An explicit width replaces the measured one for every item, including the short one
        // checked next.
        menu.SetItemWidth(100);
        QCOMPARE(menu.MeasureItem(10).width(), 100);
        QCOMPARE(menu.ItemCount(), 3);
        QCOMPARE(menu.ItemList().TextOf(11), QString("Twelve chars"));
        QCOMPARE(menu.ItemList().TextOf(99), QString());
    }

    void menuHeightAddsUpItemsAndFrame()
    {
        CExMenu plain;
        plain.AppendItem(10, "Alpha");
        plain.AppendItem(11, "Beta");
        CExMenu mixed;
        mixed.AppendItem(10, "Alpha");
        mixed.AppendItem(CExMenu::kSeparatorId, "");
        mixed.AppendItem(1, "Hidden");
        mixed.AppendItem(11, "Beta");
        // The frame takes 3 pixels above and below, so two rows make 6 + 40 = 46. The separator
        // adds 5 for 51, and the hidden entry adds nothing.
        QCOMPARE(plain.sizeHint().height(), 2 * 3 + 2 * 20);
        QCOMPARE(mixed.sizeHint().height(), 2 * 3 + 2 * 20 + 5);
        QCOMPARE(CExMenu::IdOf(mixed.actions().at(1)), 0);
    }

    void drawsTheSchemeAndTheFrame()
    {
        CExMenu menu;
        QAction* first = menu.AppendItem(10, "Alpha");
        QAction* second = menu.AppendItem(11, "Beta");
        // Must precede the shot, so that the second item is captured highlighted and the first is
        // not.
        menu.setActiveAction(second);
        const QImage shot = Shot(menu);
        QVERIFY(!shot.isNull());
        // The diagonal shows the frame's build: one outer pixel, then two inner ones, 3 in all.
        QCOMPARE(shot.pixelColor(0, 0), kOuter);
        QCOMPARE(shot.pixelColor(1, 1), kInner);
        QCOMPARE(shot.pixelColor(2, 2), kInner);
        QCOMPARE(shot.pixelColor(shot.width() - 1, shot.height() - 1), kOuter);
        const QRect a = menu.actionGeometry(first);
        const QRect b = menu.actionGeometry(second);
        QCOMPARE(a.height(), 20);
        // Sampled near the right end, clear of the short caption.
        QCOMPARE(shot.pixelColor(a.right() - 1, a.top() + 1), kInner);  // normal background
        QCOMPARE(shot.pixelColor(b.right() - 1, b.top() + 1), kHighlight);
        // White text starts 2 pixels in.
        bool white = false;
        for (int x = a.left(); x < a.left() + 20 && !white; ++x) {
            for (int y = a.top(); y <= a.bottom() && !white; ++y) {
                // The two backgrounds have a lightness below 90, so only text can exceed 200.
                white = shot.pixelColor(x, y).lightness() > 200;
            }
        }
        QVERIFY(white);
        for (int y = a.top(); y <= a.bottom(); ++y) {
            // The second column must stay bare over the item's full height, which pins the text's
            // left margin.
            QCOMPARE(shot.pixelColor(a.left() + 1, y), kInner);
        }
        menu.hide();
    }

    void plainMenusGetTheFrameToo()
    {
        // A plain QMenu on purpose: its frame can come only from the application style, not from
        // CExMenu.
        QMenu menu;
        menu.addAction("Rename");
        menu.addAction("Delete");
        const QImage shot = Shot(menu);
        QVERIFY(!shot.isNull());
        QCOMPARE(shot.pixelColor(0, 0), kOuter);
        QCOMPARE(shot.pixelColor(2, 2), kInner);
        QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() - 3), kInner);
        menu.hide();
    }

    void installsOnce()
    {
        QStyle* installed = QApplication::style();
        InstallMenuHook();
        // Compares the objects themselves: a second call must keep the same style, not wrap or
        // replace it.
        QCOMPARE(QApplication::style(), installed);
        QVERIFY(qobject_cast<MenuFrameStyle*>(installed));
    }
};

}  // namespace brevak

QTEST_MAIN(brevak::CExMenuTest)
#include "CExMenuTest.moc"
