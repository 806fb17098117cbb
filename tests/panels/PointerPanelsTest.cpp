// The four pointer panels through their widgets: the dial, the wheel field and options, angle
// snapping, and the note for settings this desktop cannot take.
#include <QLineEdit>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "PointerPanelSupport.h"
#include "panels/CDlgAngleSnap.h"
#include "panels/CDlgDoubleClick.h"
#include "panels/CDlgMouseSpeed.h"
#include "panels/CDlgMouseWheelSpeed.h"
#include "panels/SpeedDialPanel.h"
#include "platform/pointer/GSettingsPointerBackend.h"
#include "platform/pointer/X11PointerBackend.h"

namespace brevak::test {
namespace {

// The strip of a dial panel where the note is painted when the setting cannot be taken: the full
// 242 pixels of the panel's width, rows 3 to 17. The pointer speed and double-click panels share
// it.
const QRect kDialMark{0, 3, 242, 15};
// The wheel panel's strip for the same note. Its 212 pixels are also the limit that
// PanelScreenshotsTest sets for the width of the note's text.
const QRect kWheelMark{24, 32, 212, 15};

}  // namespace

// The panels edit the fixture's working record directly. A test therefore sets fields in that
// record, drives a panel with clicks or keys, and reads the same record back. Ctx() has to be
// called after a test has chosen its backend, because it passes on whatever pointer refers to at
// that moment.
class PointerPanelsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PanelFixture> f;
    PartialPointer partial;
    PointerSettingsBackend* pointer = &partial;

    SettingsPanelContext Ctx() { return ContextWith(*f, *pointer); }

    void Click(QWidget& panel, QPoint p) { QTest::mouseClick(&panel, Qt::LeftButton, {}, p); }

private slots:
    // Runs before every test function and every data row, so no row sees the record or the backend
    // of the one before. Resetting pointer matters after UnavailableMarkPerBackend, which can
    // leave it aimed at a local object that is gone by then.
    void init()
    {
        f = std::make_unique<PanelFixture>();
        partial = PartialPointer();
        pointer = &partial;
    }

    // The dial's centre is (121, 91) and y grows downwards. Clicks 57 and 60 pixels from the
    // centre hit the ring, as does (40, 40), about 56.6 pixels away; 42 is too near and 72 too
    // far. Codes rise clockwise from 1 at the left through 7 at the top, and the far right is held
    // at 11.
    void DialClicks_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("code");     // the ring's code; 0: off the ring
        QTest::addColumn<bool>("stored");  // the click stores (clamped) what the dial shows
        QTest::newRow("straight up") << QPoint(121, 91 - 57) << 7 << true;
        QTest::newRow("far left") << QPoint(121 - 60, 91) << 1 << true;
        QTest::newRow("left, just above the line") << QPoint(121 - 60, 88) << 1 << true;
        QTest::newRow("far right, clamped") << QPoint(121 + 60, 91) << 11 << true;
        QTest::newRow("upper right, 45 degrees") << QPoint(121 + 40, 91 - 40) << 9 << true;
        QTest::newRow("upper left, 135 degrees") << QPoint(121 - 40, 91 - 40) << 4 << true;
        // The line y = 91 still counts as above, as "far left" shows. One pixel lower the click is
        // ignored, although its distance from the centre would put it on the ring.
        QTest::newRow("below the centre") << QPoint(121 - 60, 92) << 0 << false;
        QTest::newRow("inside the ring") << QPoint(121, 91 - 42) << 0 << true;
        QTest::newRow("outside the ring") << QPoint(121, 91 - 72) << 0 << true;
    }

    // Above the centre line a click off the ring keeps the code, clamped into 1..11 and stored;
    // below it nothing happens.
    void DialClicks()
    {
        QFETCH(QPoint, at);
        QFETCH(int, code);
        QFETCH(bool, stored);
        CDlgMouseSpeed speed(Ctx(), nullptr);
        CDlgDoubleClick doubleClick(Ctx(), nullptr);
        SettingsRecord& r = f->Working();
        // The two panels start beyond opposite ends of 1..11, so a single row checks both clamps.
        // The record is changed after the panels were built and without a refresh, so the click
        // has to work from the record's present values.
        r.pointerSpeed = 200;  // out of range: shown clamped
        r.doubleClickSpeed = 0;
        Click(speed, at);
        Click(doubleClick, at);
        // A hit stores the ring's code. A miss above the line stores the clamped old value, 200
        // becoming 11 here and 0 becoming 1 below. A click under the line leaves 200 and 0 as they
        // were.
        QCOMPARE(int(r.pointerSpeed), code ? code : stored ? 11 : 200);
        QCOMPARE(int(r.doubleClickSpeed), code ? code : stored ? 1 : 0);
        // Codes start at 1, so 0 can stand for "no code at this point".
        QCOMPARE(SpeedDialCodeAt(at).value_or(0), code);
        // With a value already in range, clamping changes nothing: a miss leaves 5, whether it is
        // stored again or ignored.
        r.pointerSpeed = 5;
        Click(speed, at);
        QCOMPARE(int(r.pointerSpeed), code ? code : 5);
    }

    void DialShowsTheStoredCode()
    {
        CDlgMouseSpeed speed(Ctx(), nullptr);
        QCOMPARE(speed.ImageSize(), QSize(242, 110));
        const QImage dial3 = f->skins.LoadImage(u"/MouseAttribute/Speed/3.png");
        const QImage dial11 = f->skins.LoadImage(u"/MouseAttribute/Speed/11.png");
        // If the two pictures were alike, the comparisons below would prove nothing.
        QVERIFY(dial3 != dial11);
        // Only the area of the dial picture is compared, so the rest of the panel cannot affect
        // the result.
        const QRect box(50, 20, dial3.width(), dial3.height());
        f->Working().pointerSpeed = 3;
        const QImage at3 = Render(speed).copy(box);
        f->Working().pointerSpeed = 250;  // shown as 11
        const QImage at250 = Render(speed).copy(box);
        f->Working().pointerSpeed = 11;
        QCOMPARE(Render(speed).copy(box), at250);
        // Without this, a dial that never changed would pass the comparison of 11 with 250.
        QVERIFY(at3 != at250);
    }

    // A number out of range becomes 1 and not the nearest bound: 150 does not turn into 100. A
    // refused letter leaves the digits typed before it, so "4x" stays at 4.
    void WheelFieldRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("in range") << "42"
                                  << "42" << 42;
        QTest::newRow("upper bound") << "100"
                                     << "100" << 100;
        QTest::newRow("too many") << "150"
                                  << "1" << 1;
        QTest::newRow("zero") << "0"
                              << "1" << 1;
        QTest::newRow("letters refused") << "4x"
                                         << "4" << 4;
    }

    void WheelFieldRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        CDlgMouseWheelSpeed wheel(Ctx(), nullptr);
        QLineEdit* edit = wheel.LinesEdit();
        // With the old text selected, the first key replaces it. Otherwise the digits would be
        // added to the count already shown.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
        // The count is stored while typing; no Return key or change of focus is needed.
        QCOMPARE(int(f->Working().wheelLines), stored);
    }

    // An empty field is a passing state and not a value: the record keeps 7 while the field is
    // blank, and Return writes that 7 back into the field.
    void EmptiedFieldKeepsTheCount()
    {
        f->Working().wheelLines = 7;
        CDlgMouseWheelSpeed wheel(Ctx(), nullptr);
        QLineEdit* edit = wheel.LinesEdit();
        QCOMPARE(edit->text(), QStringLiteral("7"));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(int(f->Working().wheelLines), 7);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), QStringLiteral("7"));
    }

    void ArrowsStepWithinRange()
    {
        SettingsRecord& r = f->Working();
        // One step below the upper bound, so the first click reaches 100 and the second has to
        // stop there. The same is done from 2 down to 1 further on.
        r.wheelLines = 99;
        CDlgMouseWheelSpeed wheel(Ctx(), nullptr);
        const QPoint up = CDlgMouseWheelSpeed::UpArrowRect().center();
        const QPoint down = CDlgMouseWheelSpeed::DownArrowRect().center();
        Click(wheel, up);
        Click(wheel, up);
        QCOMPARE(int(r.wheelLines), 100);
        QCOMPARE(wheel.LinesEdit()->text(), QStringLiteral("100"));
        r.wheelLines = 2;
        // The record was changed behind the panel's back, so the field still shows 100 until it is
        // refreshed.
        wheel.RefreshFromRecord();
        Click(wheel, down);
        Click(wheel, down);
        QCOMPARE(int(r.wheelLines), 1);
        QCOMPARE(wheel.LinesEdit()->text(), QStringLiteral("1"));
    }

    // The drawn arrows have no widget of their own to carry a tooltip.
    void ArrowsSayWhatTheyDo()
    {
        CDlgMouseWheelSpeed wheel(Ctx(), nullptr);
        wheel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wheel));
        const LanguageTable en("EN");
        // Sends the help event straight to the panel instead of hovering and waiting for the
        // tooltip delay. An empty string means that no tip is showing.
        const auto tipAt = [&wheel](QPoint p) {
            QHelpEvent help(QEvent::ToolTip, p, wheel.mapToGlobal(p));
            QCoreApplication::sendEvent(&wheel, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // Nothing is said over the rest of the panel.
        QCOMPARE(tipAt(CDlgMouseWheelSpeed::LinesOptionRect().center()), QString());
        QCOMPARE(tipAt(CDlgMouseWheelSpeed::UpArrowRect().center()),
                 QString::fromStdString(en.Text(TextId::TextTipMoreLines)));
        QCOMPARE(tipAt(CDlgMouseWheelSpeed::DownArrowRect().center()),
                 QString::fromStdString(en.Text(TextId::TextTipFewerLines)));
    }

    // One screen disables the field and shows "0" without touching the count, so that the
    // count is still there when the user switches back.
    void OneScreenKeepsTheCount()
    {
        SettingsRecord& r = f->Working();
        r.wheelLines = 12;
        r.scrollOneScreen = 0;
        CDlgMouseWheelSpeed wheel(Ctx(), nullptr);
        Click(wheel, CDlgMouseWheelSpeed::OneScreenOptionRect().center());
        QCOMPARE(int(r.scrollOneScreen), 1);
        QVERIFY(!wheel.LinesEdit()->isEnabled());
        QCOMPARE(wheel.LinesEdit()->text(), QStringLiteral("0"));
        // The refresh must neither bring 12 back into the disabled field nor store the "0" shown
        // there. The arrow is then clicked to prove that it is dead in this mode too, since it is
        // drawn by the panel and not disabled along with the field.
        wheel.RefreshFromRecord();
        Click(wheel, CDlgMouseWheelSpeed::UpArrowRect().center());
        QCOMPARE(int(r.wheelLines), 12);
        Click(wheel, QPoint(60, 22));  // the lines caption
        QCOMPARE(int(r.scrollOneScreen), 0);
        QVERIFY(wheel.LinesEdit()->isEnabled());
        QCOMPARE(wheel.LinesEdit()->text(), QStringLiteral("12"));
        // An out-of-range count from a profile is shown clamped and stays stored.
        r.wheelLines = 0;
        wheel.RefreshFromRecord();
        // Unlike a click on the dial, merely showing the clamped value writes nothing back.
        QCOMPARE(wheel.LinesEdit()->text(), QStringLiteral("1"));
        QCOMPARE(int(r.wheelLines), 0);
    }

    void AngleSnapOptions()
    {
        CDlgAngleSnap snap(Ctx(), nullptr);
        QCOMPARE(snap.Section(), 8);
        // A reference into the working record, so each check reads what the panel has just
        // written.
        uint8_t& on = f->Working().angleSnapOn;
        Click(snap, CDlgAngleSnap::OnOptionRect().center());
        QCOMPARE(int(on), 1);
        // This point belongs to neither option, so the choice stays.
        Click(snap, QPoint(100, 60));
        QCOMPARE(int(on), 1);
        Click(snap, CDlgAngleSnap::OffOptionRect().center());
        QCOMPARE(int(on), 0);
        Click(snap, QPoint(50, 35));  // the "ON" caption
        QCOMPARE(int(on), 1);
    }

    // Each panel says so when the desktop cannot take its setting.
    void UnavailableMarkPerBackend_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("oneScreen");
        QTest::addColumn<bool>("speedMarked");
        QTest::addColumn<bool>("doubleClickMarked");
        QTest::addColumn<bool>("wheelMarked");
        // The wheel panel is marked according to the mode in use, not for every setting missing:
        // without OneScreen, "kde" is marked when one screen is chosen but not when lines are.
        QTest::newRow("everything taken") << "all" << false << false << false << false;
        QTest::newRow("no backend") << "none" << false << true << true << true;
        QTest::newRow("gnome, lines") << "gnome" << false << false << false << true;
        QTest::newRow("kde, lines") << "kde" << false << false << false << false;
        QTest::newRow("kde, one screen") << "kde" << true << false << false << true;
    }

    void UnavailableMarkPerBackend()
    {
        QFETCH(QString, backend);
        QFETCH(bool, oneScreen);
        QFETCH(bool, speedMarked);
        QFETCH(bool, doubleClickMarked);
        QFETCH(bool, wheelMarked);
        // The backends are declared before the panels, so they are destroyed after them and
        // outlive the contexts that refer to them.
        NoPointerBackend none;
        std::unique_ptr<GSettingsPointerBackend> gnome;
        if (backend == "none") {
            pointer = &none;
        } else if (backend == "gnome") {
            gnome = GSettingsPointerBackend::Create();
            if (!gnome)
                QSKIP("gsettings-desktop-schemas is not installed");
            pointer = gnome.get();
        } else if (backend == "kde") {
            // This row does not use a KDE backend: it is the partial one with a single setting
            // removed, which init() puts back.
            partial.taken.erase(PointerSetting::OneScreen);
        }
        // Set before the panels are built, because it decides which of the two wheel settings the
        // backend is asked about.
        f->Working().scrollOneScreen = oneScreen ? 1 : 0;
        CDlgMouseSpeed speed(Ctx(), nullptr);
        CDlgDoubleClick doubleClick(Ctx(), nullptr);
        CDlgMouseWheelSpeed wheel(Ctx(), nullptr);
        // The note counts as shown from 21 pixels of its colour upwards, so a few stray pixels do
        // not matter.
        QCOMPARE(UnavailablePixels(Render(speed), kDialMark) > 20, speedMarked);
        QCOMPARE(UnavailablePixels(Render(doubleClick), kDialMark) > 20, doubleClickMarked);
        QCOMPARE(UnavailablePixels(Render(wheel), kWheelMark) > 20, wheelMarked);
    }
};

}  // namespace brevak::test

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(brevak::test::PointerPanelsTest)
#include "PointerPanelsTest.moc"
