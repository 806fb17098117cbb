// The settings column in its scroll window: header clicks, the pad section, collapse, refresh,
// scrolling by bar and wheel, and the captions of all four languages.
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "PanelSupport.h"
#include "panels/CDlgDPISetting.h"
#include "panels/CDlgadvance.h"
#include "panels/SettingsColumnView.h"
#include "skin/CBitmapBtn.h"
#include "skin/CDMarker.h"
#include "skin/CSkinScrollBar.h"
#include "skin/CSkinScrollWnd.h"

using namespace brevak;
using namespace brevak::test;

class SettingsColumnTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PanelFixture> f_;
    std::unique_ptr<SettingsColumnView> view_;
    // What the view gets when it asks for the wheel lines. The callback reads it on each call, so
    // a test can change it after Build().
    int wheelLines_ = 3;

    CDlgadvance& Column() { return view_->Column(); }
    QScrollBar* Bar() { return view_->verticalScrollBar(); }
    void ClickHeader(int section)
    {
        // The click goes straight to the header widget, so a header scrolled out of the window can
        // be clicked too.
        QTest::mouseClick(Column().Header(section), Qt::LeftButton, {}, QPoint(30, 10));
        // The scroll area shows or hides its bar on a queued call.
        QCoreApplication::processEvents();
    }
    void Build(const char* language = "EN")
    {
        f_ = std::make_unique<PanelFixture>(language);
        view_ = std::make_unique<SettingsColumnView>(f_->Context(), nullptr,
                                                     [this] { return wheelLines_; });
        // The height of 561 is the page that the scroll ranges below are reckoned against; the
        // width leaves room for the bar beside the 242-pixel column.
        view_->setGeometry(0, 0, 260, 561);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }
    // A wheel turn over the column, as a mouse (120 per notch) or a touchpad would send it.
    bool Wheel(int delta)
    {
        const QPoint at(100, 100);
        // The pixel delta is left empty, so the view can only go by the angle delta.
        QWheelEvent e(at, view_->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        // A scroll area receives its wheel events through the viewport, not through its own
        // widget.
        QCoreApplication::sendEvent(view_->viewport(), &e);
        // False means the view did not use the turn and left it to its parent.
        return e.isAccepted();
    }
    QImage Render() { return view_->grab().toImage(); }

private slots:
    void init()
    {
        wheelLines_ = 3;
        Build();
    }
    void cleanup()
    {
        // The view goes first because its panels still refer to the fixture's settings, skins and
        // language.
        view_.reset();
        f_.reset();
    }

    void startsCollapsedWithNothingToScroll()
    {
        for (int s = 1; s <= kColumnSections; ++s) {
            QVERIFY(!Column().IsOpen(s));
            QVERIFY(Column().Header(s)->isVisible());
            QVERIFY(!Column().Panel(s)->isVisible());
        }
        QCOMPARE(Column().Header(1)->Caption(), QStringLiteral("DPI Setting"));
        // The first header sits at 2, and each closed section takes 25 pixels, 20 for the header
        // and 5 for the gap: 2 + 7 * 25 = 177.
        QCOMPARE(Column().Header(8)->geometry(), QRect(0, 177, 242, 20));
        QCOMPARE(Bar()->maximum(), 0);  // no 2-pixel range in a 561-pixel page
        QVERIFY(!Wheel(-120));          // passed on
        QVERIFY(qobject_cast<CSkinScrollBar*>(Bar()));
        QVERIFY(Column().DpiPanel());
        QCOMPARE(Column().Panel(4)->objectName(), QStringLiteral("CDlgUSBReportRate"));
    }

    void headerClicksOpenAndCloseSections()
    {
        ClickHeader(1);
        QVERIFY(Column().IsOpen(1));
        // Opening a section also clears the selection through the context's callback.
        QCOMPARE(f_->selectionClears, 1);
        QVERIFY(Column().Panel(1)->isVisible());
        QCOMPARE(Column().Panel(1)->geometry(), QRect(0, 22, 242, 232));
        // The panel starts at 22 and is 232 high, and the gap adds 5: 22 + 232 + 5 = 259.
        QCOMPARE(Column().Header(2)->y(), 259);
        QCOMPARE(Bar()->maximum(), 0);  // 434 pixels fit

        ClickHeader(2);
        QCOMPARE(Column().Header(3)->y(), 474);
        // The second panel adds 190 pixels to the 434, which makes 624 and leaves 63 to scroll.
        QCOMPARE(Bar()->maximum(), 624 - 561);
        QCOMPARE(Bar()->singleStep(), 60);
        QCOMPARE(Bar()->pageStep(), 561);

        // Closing the first section moves all that follows up by its 232 pixels; the remaining 392
        // fit the page again, so the range falls back to 0.
        ClickHeader(1);
        QVERIFY(!Column().Panel(1)->isVisible());
        QCOMPARE(Column().Header(2)->y(), 27);
        QCOMPARE(Column().Panel(2)->y(), 47);
        QCOMPARE(Bar()->maximum(), 0);
    }

    void clickOnTheColumnClearsTheSelection()
    {
        // The collapsed headers end at 197, so this point is on the bare column: it clears the
        // selection but opens nothing.
        QTest::mouseClick(&Column(), Qt::LeftButton, {}, QPoint(100, 400));
        QCOMPARE(f_->selectionClears, 1);
        QVERIFY(!Column().IsOpen(1));
    }

    void padSectionOnlyWithAPad()
    {
        ClickHeader(3);
        ClickHeader(4);
        QVERIFY(Column().IsOpen(3));
        Column().CollapseAll();
        Column().SetPadPresent(false);
        Column().PlaceHeaders();
        QVERIFY(!Column().Header(3)->isVisible());
        // Without the pad its header leaves no hole: section 4 takes the third place, 2 + 2 * 25 =
        // 52.
        QCOMPARE(Column().Header(4)->y(), 52);
        Column().ToggleSection(3);  // nothing to open without the pad
        QVERIFY(!Column().IsOpen(3));
        ClickHeader(4);
        QCOMPARE(Column().Panel(4)->y(), 72);

        // Bringing the pad back lays the column out again without a call to PlaceHeaders(): the
        // open section 4 moves down by 25, header and panel alike.
        Column().SetPadPresent(true);
        QVERIFY(Column().Header(3)->isVisible());
        QCOMPARE(Column().Header(4)->y(), 77);
        QCOMPARE(Column().Panel(4)->y(), 97);
    }

    // Removing the pad must close its open section as well, or the panel would stay on show
    // without a header to close it.
    void padRemovedWhileItsSectionIsOpen()
    {
        ClickHeader(3);
        Column().SetPadPresent(false);
        QVERIFY(!Column().IsOpen(3));
        QVERIFY(!Column().Panel(3)->isVisible());
        QCOMPARE(Column().Header(4)->y(), 52);
    }

    void collapseKeepsATypedValue()
    {
        ClickHeader(1);
        CDlgDPISetting* dpi = Column().DpiPanel();
        // The click opens the value of stage 0 for typing.
        QTest::mouseClick(dpi, Qt::LeftButton, {}, CDlgDPISetting::ValueRect(0).center());
        dpi->Edit(0)->selectAll();
        QTest::keyClicks(dpi->Edit(0), "3000");
        // The typed number was not confirmed with Return, so collapsing has to store it: 3000 ends
        // up in the record as 60, and no stage stays open.
        Column().CollapseAll();
        QCOMPARE(int(f_->Working().dpiStandard[0]), 60);
        QVERIFY(!Column().IsOpen(1));
        QCOMPARE(dpi->OpenStage(), -1);
    }

    void refreshAndScaleReachTheDpiPanel()
    {
        ClickHeader(1);
        CDlgDPISetting* dpi = Column().DpiPanel();
        // Each stage has one value per scale. Two different numbers show which of them the bar
        // reads, and that switching scales overwrites neither.
        f_->Working().dpiStandard[2] = 100;
        f_->Working().dpiFine[2] = 7;
        Column().RefreshPanels();
        QCOMPARE(dpi->Bar(2)->Value(), 100);
        Column().SetFineScale(true);
        QCOMPARE(dpi->Bar(2)->Value(), 7);
        QCOMPARE(dpi->Bar(2)->Maximum(), 120);
        Column().SetFineScale(false);
        QCOMPARE(dpi->Bar(2)->Value(), 100);
    }

    // One step is 60 pixels and stands for three wheel lines, so 9 lines give 3 * 60 = 180 per
    // notch. Deltas add up until they reach 120: four times 30 scroll one step, three times 30
    // none yet.
    void barAndWheelScroll_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("position");
        QTest::newRow("3 lines: one line per notch") << 3 << QList<int>{-120} << 60;
        QTest::newRow("9 lines: three lines") << 9 << QList<int>{-120} << 180;
        QTest::newRow("one screen per notch") << kOneScreenPerNotch << QList<int>{-120} << 561;
        QTest::newRow("touchpad: four small deltas make a notch")
            << 3 << QList<int>{-30, -30, -30, -30} << 60;
        QTest::newRow("touchpad: three small deltas do nothing yet")
            << 3 << QList<int>{-30, -30, -30} << 0;
        QTest::newRow("up at the top stays") << 3 << QList<int>{120} << 0;
        // Ten notches of 180 would make 1800, but the range ends at 1266 - 561 = 705.
        QTest::newRow("clamped at the bottom") << 9 << QList<int>{-1200} << 1266 - 561;
    }

    void barAndWheelScroll()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, deltas);
        QFETCH(int, position);
        wheelLines_ = lines;
        // With all eight sections open the column is 1266 pixels high, enough for even a whole
        // page to scroll without being clamped.
        for (int s = 1; s <= kColumnSections; ++s) ClickHeader(s);
        QCOMPARE(Bar()->maximum(), 1266 - 561);
        // Each turn must be accepted while there is a range, even one too small to move anything
        // or one against the end.
        for (int d : deltas) QVERIFY(Wheel(d));
        QCOMPARE(view_->Position(), position);
        // What moved is the content, children included.
        QCOMPARE(Column().Header(1)->mapTo(view_.get(), QPoint(0, 0)).y(), 2 - position);
    }

    void skinnedArrowStepsALine()
    {
        ClickHeader(1);
        ClickHeader(2);
        auto* bar = qobject_cast<CSkinScrollBar*>(Bar());
        QVERIFY(bar && bar->isVisible());
        // Three pixels above the bar's lower end, which is inside its down arrow.
        const QPoint down(bar->width() / 2, bar->height() - 3);
        QTest::mousePress(bar, Qt::LeftButton, {}, down);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, down);
        QCOMPARE(view_->Position(), 60);
        // Closing a section under a scrolled column leaves a valid position.
        ClickHeader(2);
        // Without section 2 the content is 434 pixels high and fits, so the old position of 60 has
        // to drop to 0.
        QCOMPARE(view_->Position(), 0);
    }

    void captionsFitInEveryLanguage_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : {"EN", "DE", "CHS", "CHT"}) QTest::newRow(code) << code;
    }

    void captionsFitInEveryLanguage()
    {
        QFETCH(QString, code);
        Build(code.toLatin1().constData());
        for (int s = 1; s <= kColumnSections; ++s) {
            CBitmapBtn* header = Column().Header(s);
            QVERIFY2(!header->Caption().isEmpty(), qPrintable(QString::number(s)));
            QFont font(QString::fromUtf8(InterfaceFontFamily(code.toStdString())));
            font.setPixelSize(13);
            // Keeps at least 10 of the header's 242 pixels free beside the caption.
            QVERIFY(QFontMetrics(font).horizontalAdvance(header->Caption()) < 242 - 10);
            // Opens the sections one by one, so after the loop the column has its full height of
            // 1266 for the pictures.
            ClickHeader(s);
        }
        SaveRender(Render(), "column-top-" + code);
        Bar()->setValue(Bar()->maximum());
        // With everything open the last header lies at 1186; scrolled down by 705 it must appear
        // at 481 in the window.
        QCOMPARE(Column().Header(8)->mapTo(view_.get(), QPoint(0, 0)).y(), 1186 - (1266 - 561));
        SaveRender(Render(), "column-bottom-" + code);
        // The middle of the range, where the pointer settings sit.
        Bar()->setValue(Bar()->maximum() / 2);
        SaveRender(Render(), "column-middle-" + code);
    }
};

QTEST_MAIN(SettingsColumnTest)
#include "SettingsColumnTest.moc"
