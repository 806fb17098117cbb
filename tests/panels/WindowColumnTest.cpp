// The settings column inside the main window: its place, the pad header from start-up and
// across pad changes, the fine scale for the 3360 variant, and Cancel.
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "PanelSupport.h"
#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "device/DeviceChange.h"
#include "panels/CDlgDPISetting.h"
#include "panels/CDlgadvance.h"
#include "panels/SettingsColumnView.h"
#include "sim/VirtualHidBackend.h"
#include "skin/CBitmapBtn.h"
#include "skin/CDMarker.h"

using namespace brevak;

namespace {

// Members are destroyed in reverse order: the window goes first, then the images and services it
// was built from, and the temporary folder last. Moving a member would let the window outlive
// something it was handed by reference.
struct Window {
    QTemporaryDir dir;
    std::unique_ptr<AppServices> services;
    SkinImages skins;
    std::unique_ptr<CMouseConfigurationDlg> window;

    Window(bool m10800, bool m3360, bool pad)
    {
        // The three flags choose which simulated devices exist from the start. Provisioning comes
        // before the window is built, so start-up finds the services' data already in place.
        services = std::make_unique<AppServices>(
            test::VirtualServicesConfig(dir.path(), m10800, m3360, pad));
        (void)services->Provision();
        WindowHooks hooks;
        hooks.showSplash = false;
        hooks.trayAvailable = false;
        window = std::make_unique<CMouseConfigurationDlg>(*services, skins, hooks);
        window->RunStartup();
    }
    // The child is looked up on every call and dereferenced unchecked, so this may only be used on
    // a window that contains the column.
    CDlgadvance& Column() { return *window->findChild<CDlgadvance*>(); }
    void PadChange(bool plugged)
    {
        // The simulated device changes first and the window is told second, so a handler that
        // looks for the pad meets the new state. The handler is called directly, so no event loop
        // has to run.
        if (plugged)
            services->Sim()->Plug(SimDevice::Pad);
        else
            services->Sim()->Unplug(SimDevice::Pad);
        window->HandleDeviceChange(plugged ? kDeviceArrival : kDeviceRemoveComplete,
                                   QString::fromStdString(DeviceChangeName(0x04D9, 0xA1C9)));
    }
};

}  // namespace

// QTest runs the private slots as tests in the order they are declared. The slot ending in _data
// is not a test itself: it supplies the rows with which the slot of the same name is repeated.
class WindowColumnTest : public QObject {
    Q_OBJECT

private slots:
    void columnSitsInTheRightColumnWithoutPadHeader()
    {
        Window w(true, false, false);
        auto* view = w.window->findChild<SettingsColumnView*>();
        QVERIFY(view);
        QCOMPARE(view->geometry(), QRect(735, 32, 260, 561));
        QCOMPARE(w.Column().Header(1)->Caption(), QStringLiteral("DPI Setting"));
        QVERIFY(!w.Column().PadPresent());
        // Without a pad, header 3 takes no room and header 4 stands at 52. With a pad it stands at
        // 77, so header 3 accounts for 25 pixels.
        QCOMPARE(w.Column().Header(4)->y(), 52);
        QCOMPARE(w.Column().DpiPanel()->Scale(), DpiScale::Standard);
        QCOMPARE(w.Column().DpiPanel()->Bar(0)->Value(),
                 int(w.services->Settings().Working().dpiStandard[0]));
        w.Column().ToggleSection(1);
        w.Column().ToggleSection(4);
        test::SaveRender(w.window->grab().toImage(), QStringLiteral("window-column"));
    }

    void padArrivalAndRemovalMoveTheHeaders()
    {
        Window w(true, false, false);
        // A section is opened before the pad arrives, because the check that the change collapses
        // it would otherwise prove nothing.
        w.Column().ToggleSection(1);
        w.PadChange(true);
        QVERIFY(w.Column().PadPresent());
        QVERIFY(!w.Column().IsOpen(1));  // collapsed
        // The window is never shown in this test, so isVisible() would be false for every header.
        // isVisibleTo() asks whether the header would appear if the window were shown.
        QVERIFY(w.Column().Header(3)->isVisibleTo(w.window.get()));
        QCOMPARE(w.Column().Header(4)->y(), 77);
        w.Column().ToggleSection(3);
        w.PadChange(false);
        QVERIFY(!w.Column().IsOpen(3));
        QVERIFY(!w.Column().Header(3)->isVisibleTo(w.window.get()));
        QCOMPARE(w.Column().Header(4)->y(), 52);
    }

    void fineScaleOnlyWithThe3360Alone()
    {
        Window fine(false, true, false);
        QCOMPARE(fine.Column().DpiPanel()->Scale(), DpiScale::Fine);
        QCOMPARE(fine.Column().DpiPanel()->Bar(0)->Maximum(), 120);
        // The 10800 wins when both are present, so the 3360 flag alone does not decide the scale.
        Window both(true, true, false);
        QCOMPARE(both.Column().DpiPanel()->Scale(), DpiScale::Standard);
    }

    void enterAndEscapeReachTheValueFieldInTheWindow()
    {
        Window w(true, false, false);
        w.window->show();
        // Keyboard focus goes only to an active window, and the focus check in the lambda depends
        // on it.
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        w.Column().ToggleSection(1);
        CDlgDPISetting* dpi = w.Column().DpiPanel();
        // Opens a stage's field by clicking its value, types, and ends with the given key. A
        // failed QVERIFY here leaves only the lambda, so the test is marked as failed but the
        // lines after the call still run.
        const auto type = [&](int stage, const char* text, Qt::Key end) {
            QTest::mouseClick(dpi, Qt::LeftButton, {}, CDlgDPISetting::ValueRect(stage).center());
            QLineEdit* edit = dpi->Edit(stage);
            QVERIFY(edit->hasFocus());
            // The field may open with the current value in it; selecting everything makes the
            // typed text replace it instead of extending it.
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, end);
            QVERIFY(!edit->isVisible());
        };
        type(0, "4000", Qt::Key_Return);
        type(1, "5000", Qt::Key_Escape);
        const SettingsRecord& r = w.services->Settings().Working();
        // The record holds a code, not the typed number: 4000 becomes 80, which is 50 to a step.
        QCOMPARE(int(r.dpiStandard[0]), 80);
        // Nothing is applied in this test, so the applied record still holds the value stage 1 had
        // before Escape.
        QCOMPARE(int(r.dpiStandard[1]), int(w.services->Settings().Applied().dpiStandard[1]));
        QVERIFY(w.window->isVisible());  // neither key reached the dialog
    }

    // Typed but neither entered nor clicked away: Apply stores a valid value (and sends it),
    // and the field's own rule refuses an invalid one.
    void applyTakesTheValueStillInTheField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::newRow("valid") << "4000" << 80;
        // A code of -1 marks a row whose text must be refused, so that the value from before the
        // typing is expected.
        QTest::newRow("letters") << "abc" << -1;
    }
    void applyTakesTheValueStillInTheField()
    {
        QFETCH(QString, typed);
        QFETCH(int, code);
        Window w(true, false, false);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        w.Column().ToggleSection(1);
        CDlgDPISetting* dpi = w.Column().DpiPanel();
        const int before = w.services->Settings().Working().dpiStandard[0];
        QTest::mouseClick(dpi, Qt::LeftButton, {}, CDlgDPISetting::ValueRect(0).center());
        dpi->Edit(0)->selectAll();
        QTest::keyClicks(dpi->Edit(0), typed);
        // wait() counts only signals that arrive while it runs. The test therefore needs
        // applyFinished to come from the event loop after OnApply has returned; a signal sent
        // during the call would end in a timeout.
        QSignalSpy done(w.window.get(), &CMouseConfigurationDlg::applyFinished);
        w.window->OnApply();
        QVERIFY(done.wait(20000));
        const int expected = code < 0 ? before : code;
        QCOMPARE(int(w.services->Settings().Working().dpiStandard[0]), expected);
        QCOMPARE(int(w.services->Settings().Applied().dpiStandard[0]), expected);
        QVERIFY(!dpi->Edit(0)->isVisible());
    }

    void cancelShowsTheAppliedValuesAgain()
    {
        Window w(true, false, true);
        // This is a reference into the live record, so the write below bypasses the panel, and the
        // bar shows 99 only after RefreshFromRecord. The applied value is copied as a plain int
        // beforehand.
        SettingsRecord& working = w.services->Settings().Working();
        const int applied = w.services->Settings().Applied().dpiStandard[2];
        CDlgDPISetting* dpi = w.Column().DpiPanel();
        working.dpiStandard[2] = 99;
        dpi->RefreshFromRecord();
        QCOMPARE(dpi->Bar(2)->Value(), 99);
        w.window->OnCancel();
        QCOMPARE(int(working.dpiStandard[2]), applied);
        // The test does not refresh the panel after OnCancel, so the bar can only be right if
        // Cancel updates it as well as the record.
        QCOMPARE(dpi->Bar(2)->Value(), applied);
    }
};

QTEST_MAIN(WindowColumnTest)
#include "WindowColumnTest.moc"
