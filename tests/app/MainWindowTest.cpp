// The main window against virtual devices: hidden start, restore, keys, Apply, Cancel, Reset,
// balloons, device changes, the firmware gate and the help menu's commands.
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "WindowSupport.h"
#include "app/ApplyProgressOverlay.h"
#include "app/TrayIcon.h"
#include "device/FirmwareGate.h"
#include "profile/FactoryDefaults.h"
#include "skin/CDMarker.h"

using namespace brevak;
using brevak::test::ClickAt;
using brevak::test::WindowFixture;

namespace {

// Joins the first two arguments of each recorded balloon as "title|text", in the order shown, so
// one comparison covers the wording, the count and the order of several balloons.
QStringList BalloonTexts(const QSignalSpy& spy)
{
    QStringList out;
    for (const auto& args : spy) out << args.at(0).toString() + "|" + args.at(1).toString();
    return out;
}

}  // namespace

// Each test builds its own WindowFixture, so files, virtual devices and counters start fresh and
// go away at the end of the test. The flags given to Create choose the devices: the first is the
// 10800 mouse, the second the mouse whose updater lies under Update/3360, the third the pad.
// Answers to questions are set in the fixture before Create, because start-up itself may already
// ask one.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // After Create the window exists but stays hidden, with the tray icon as the way in;
    // RestoreFromTray both shows it and places it.
    void StartsHiddenAndRestoresCentred()
    {
        WindowFixture f;
        f.Create(true, false, true);
        QVERIFY(!f.window->isVisible());
        QVERIFY(f.window->Tray().IsPresent());
        f.window->RestoreFromTray();
        QVERIFY(f.window->isVisible());
        // The available geometry leaves out panels and docks, so the window is centred in the
        // space the desktop really offers.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(f.window->geometry().center(), screen.center());
        // The window takes its size from the background picture, so a skin of another size changes
        // the window too.
        QCOMPARE(f.window->size(), f.skins->MeasureImage(u"/skins/main.png"));
    }

    // The icon stays, greyed (its menu ends the program; the tray tests show it).
    void WithoutMouseAGreyedIconAndNoRestore()
    {
        WindowFixture f;
        f.Create(false, false, true);
        QVERIFY(f.window->Tray().IsPresent());
        QVERIFY(!f.window->Tray().MouseConnected());
        QVERIFY(!f.services->Link().AnyMouseConnected());
        QVERIFY(!f.services->Link().CommandHandle(MouseVariant::Mouse10800));
        // With no mouse connected the restore request has to be ignored, not merely postponed: the
        // window is still hidden right after it.
        f.window->RestoreFromTray();
        QVERIFY(!f.window->isVisible());
    }

    // A plain Qt dialog closes on Escape and presses its default button on Return, and a focused
    // push button reacts to Space. Here those keys must neither hide the window nor start an
    // upload.
    void EnterEscapeSpaceF1DoNothing()
    {
        WindowFixture f;
        f.Create(true, false, false);
        f.window->RestoreFromTray();
        QWidget* apply = f.window->findChild<QWidget*>("Apply");
        QVERIFY(apply);
        apply->setFocus();
        QSignalSpy applied(f.window.get(), &CMouseConfigurationDlg::applyFinished);
        // The keys go to the window itself and to the focused Apply button, since either one could
        // handle them and the result would differ.
        for (QWidget* target : {static_cast<QWidget*>(f.window.get()), apply}) {
            for (int key :
                 {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space, Qt::Key_F1})
                QTest::keyClick(target, Qt::Key(key));
        }
        QVERIFY(f.window->isVisible());
        QVERIFY(!f.window->UploadRunning());
        // Gives the event loop time to deliver a finish signal that was queued by a key, before
        // the count is taken as final.
        QTest::qWait(50);
        QCOMPARE(applied.size(), 0);
    }

    // Follows one setting the whole way: a drag changes the working record, Apply sends it to the
    // device, and then the applied copy and the file on disk hold it too. Before Apply the applied
    // copy must still differ.
    void SliderAndApplyReachMouseFilesAndAppliedCopy()
    {
        WindowFixture f;
        f.Create(true, false, true);
        f.window->RestoreFromTray();
        ClickAt(f.window.get(), layout::kAxisHeader.center());
        QVERIFY(f.window->AxisSectionExpanded());
        auto* x = f.window->findChild<CDMarker*>("SliderX");
        QVERIFY(x && x->isVisible());
        // Dragging past the right end gives the top of the range.
        const QPoint start = x->geometry().center();
        // The points are worked out in window coordinates, but the events go to the slider, which
        // expects its own; hence mapFrom on each of them.
        QWidget* w = f.window.get();
        QTest::mousePress(x, Qt::LeftButton, {}, x->mapFrom(w, start));
        QTest::mouseMove(x, x->mapFrom(w, QPoint(x->geometry().right() + 30, start.y())));
        QTest::mouseRelease(x, Qt::LeftButton, {},
                            x->mapFrom(w, QPoint(x->geometry().right() + 30, start.y())));
        QCOMPARE(f.Working().sensitivityX, uint8_t(11));
        QVERIFY(f.services->Settings().Applied().sensitivityX != 11);

        QSignalSpy done(f.window.get(), &CMouseConfigurationDlg::applyFinished);
        // The upload runs on after the click returns, so the running state can be checked at once
        // and the end has to be waited for.
        ClickAt(w, layout::kApplyButton.center());
        QVERIFY(f.window->UploadRunning());
        // The window takes no edits meanwhile: Cancel's place is covered.
        ClickAt(w, layout::kCancelButton.center());
        // A Cancel click that got through would have hidden the window, as
        // CancelDiscardsEditsAndHides shows, so a visible window proves the click was swallowed.
        QVERIFY(f.window->isVisible());
        QVERIFY(done.wait(20000));
        // The signal carries an error text; empty means the upload succeeded.
        QCOMPARE(done.first().at(0).toString(), QString());

        // The slider's 11 is not what the device stores: it arrives in the mouse's memory as 220.
        QCOMPARE(f.Sim().Memory(SimDevice::Mouse10800).sensitivity[0], uint8_t(220));
        QCOMPARE(f.services->Settings().Applied().sensitivityX, uint8_t(11));
        QVERIFY(f.WireLog().contains("dev=pad"));
        QVERIFY(f.pointerCalls >= 8);  // start-up and Apply each set the four settings
        std::string bytes;
        QVERIFY(f.services->Fs().ReadFile(f.services->Profiles().RecordPath(), bytes));
        // The record does not start at the beginning of the file: one byte comes before it, so a
        // field lies at 1 plus its offset in SettingsRecord.
        QCOMPARE(uint8_t(bytes.at(1 + offsetof(SettingsRecord, sensitivityX))), uint8_t(11));
    }

    // Cancel has to put the working record back before the window hides. The second restore checks
    // that the dropped edit does not come back when the window is shown again.
    void CancelDiscardsEditsAndHides()
    {
        WindowFixture f;
        f.Create(true, false, false);
        f.window->RestoreFromTray();
        const uint8_t before = f.Working().sensitivityY;
        // Picks a value that is sure to differ from the present one: 3 becomes 4, and anything
        // else becomes 3. The change goes in through the marker's handler, as a drag would bring
        // it.
        f.window->OnMarkerChanged(before == 3 ? 4 : 3, layout::kSliderIdY);
        QVERIFY(f.Working().sensitivityY != before);
        ClickAt(f.window.get(), layout::kCancelButton.center());
        QCOMPARE(f.Working().sensitivityY, before);
        QVERIFY(!f.window->isVisible());
        f.window->RestoreFromTray();
        QCOMPARE(f.Working().sensitivityY, before);
    }

    // Answering Cancel to the question must leave the pending edit in place as well: the 9 set
    // here is still in the working record afterwards.
    void ResetAskedThenCancelledChangesNothing()
    {
        WindowFixture f;
        f.okCancelAnswer = false;
        f.Create(true, false, false);
        f.window->RestoreFromTray();
        f.Working().sensitivityX = 9;
        // A copy by value, taken after the edit. A reference would follow the working record and
        // the comparison below could not fail.
        const SettingsRecord before = f.Working();
        const QByteArray wire = f.WireLog();
        ClickAt(f.window.get(), layout::kResetButton.center());
        QCOMPARE(f.questions, QStringList{"ATTENTION!!|Reset to factory default?"});
        QVERIFY(!f.window->UploadRunning());
        // Compares the whole record byte by byte, so a change in a field that no test names is
        // noticed too.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(f.Working().Bytes()), kRecordSize),
                 QByteArray(reinterpret_cast<const char*>(before.Bytes()), kRecordSize));
        // The complete wire log is compared, not just its uploads, so even a read from the device
        // after the refusal would show.
        QCOMPARE(f.WireLog(), wire);
    }

    // Reset replaces the settings with factory values but carries over the macro slots and the
    // profile index. It also uploads, closes the button section and returns to the top view.
    void ResetKeepsMacrosAndProfileIndex()
    {
        WindowFixture f;
        f.okCancelAnswer = true;
        f.Create(true, false, false);
        f.window->RestoreFromTray();
        // Opened here so that its closing by the reset can be seen at the end; a closed section
        // would prove nothing.
        f.window->ToggleButtonSection();
        // A reference into the live working record: the same variable that plants the values reads
        // the outcome after the reset.
        SettingsRecord& r = f.Working();
        // Fills the slot with 1, 2, 3 and so on, so each position has a known value. Index 2 holds
        // 3, which is the byte looked for in the device's macro writes below.
        for (std::size_t i = 0; i < kMacroSlotSize; ++i) r.macroSlot[11][i] = uint8_t(i + 1);
        r.sensitivityX = 9;
        r.profileIndex = 3;
        // The click only starts the upload. Device memory and the applied copy may be read once
        // ApplyAndWait has seen it end.
        QVERIFY(f.ApplyAndWait([&] { ClickAt(f.window.get(), layout::kResetButton.center()); }));
        SettingsRecord defaults{};
        ApplyFactoryDefaults(defaults);
        QCOMPARE(r.sensitivityX, defaults.sensitivityX);
        QCOMPARE(r.profileIndex, uint8_t(3));
        for (std::size_t i = 0; i < kMacroSlotSize; ++i)
            QCOMPARE(r.macroSlot[11][i], uint8_t(i + 1));
        QCOMPARE(f.Sim().Memory(SimDevice::Mouse10800).macroWrites[11][2], uint8_t(3));
        QVERIFY(!f.window->ButtonSectionExpanded());
        QCOMPARE(f.window->CurrentView(), layout::View::Top);
        QCOMPARE(f.services->Settings().Applied().sensitivityX, defaults.sensitivityX);
        QVERIFY(!f.services->Settings().UseBaseFiles());
    }

    // The balloon takes its number from the applied record, not from the working one, because the
    // mouse runs on what was last sent. Stage indexes count from 0, so index 1 is the second
    // stage.
    void DpiReportShowsStageBalloon()
    {
        WindowFixture f;
        f.Create(true, false, false);
        f.services->Settings().Applied().dpiStandard[1] = 32;
        // 32 is shown as 1600 and 145 as 7300, so the number is not simply 50 times the stored
        // value: 145 times 50 would be 7250.
        f.services->Settings().Applied().dpiStandard[2] = 145;
        QSignalSpy balloons(&f.window->Tray(), &TrayIcon::balloonShown);
        f.Sim().PressDpiButton(1);
        // Waiting for each balloon before the next press keeps the three reports apart and their
        // order fixed.
        QTRY_COMPARE(balloons.size(), 1);
        f.Sim().PressDpiButton(2);
        QTRY_COMPARE(balloons.size(), 2);
        // A stage beyond the eight texts repeats the last balloon.
        f.Sim().PressDpiButton(9);
        QTRY_COMPARE(balloons.size(), 3);
        QCOMPARE(BalloonTexts(balloons),
                 QStringList({"Info|Switch DPI into the second stage (1600)",
                              "Info|Switch DPI into the third stage (7300)",
                              "Info|Switch DPI into the third stage (7300)"}));
        QCOMPARE(balloons.at(0).at(2).toInt(), 5000);
    }

    // Losing the mouse hides the window and greys the icon; its return brings back the connection
    // but neither the window nor a reload of the settings, which would wipe out edits.
    void UnplugHidesAndReplugKeepsTheEditsWithoutShowing()
    {
        WindowFixture f;
        f.Create(true, false, false);
        f.window->RestoreFromTray();
        QSignalSpy balloons(&f.window->Tray(), &TrayIcon::balloonShown);

        f.Sim().Unplug(SimDevice::Mouse10800);
        // The unplugging is noticed through the event loop, so the balloon is awaited first and
        // the window's state is read after it.
        QTRY_COMPARE(balloons.size(), 1);
        QCOMPARE(BalloonTexts(balloons).last(),
                 QStringLiteral("Warning|The system did not detect Brevak-10800dpi!"));
        QCOMPARE(balloons.last().at(2).toInt(), 100);
        QVERIFY(!f.window->isVisible());
        QVERIFY(!f.window->Tray().MouseConnected());

        const uint8_t saved = f.Working().sensitivityX;
        // Any value other than the present one will do: 2 turns into 3, everything else into 2.
        // Otherwise the record might hold no edit at all.
        const uint8_t edited = saved == 2 ? 3 : 2;
        f.Working().sensitivityX = edited;  // an edit the window keeps through the replug
        f.Sim().Plug(SimDevice::Mouse10800);
        QTRY_COMPARE(balloons.size(), 2);
        QCOMPARE(BalloonTexts(balloons).last(),
                 QStringLiteral("Info|The system detect Brevak-10800dpi."));
        QCOMPARE(f.Working().sensitivityX, edited);
        QVERIFY(f.window->HasUnappliedChanges());
        QVERIFY(!f.window->isVisible());
        QVERIFY(f.window->Tray().IsPresent());
        QVERIFY(f.window->Tray().MouseConnected());
        // The listener reads again after the replug.
        f.services->Settings().Applied().dpiStandard[0] = 16;
        f.Sim().PressDpiButton(0);
        QTRY_COMPARE(balloons.size(), 3);
        QCOMPARE(BalloonTexts(balloons).last(),
                 QStringLiteral("Info|Switch DPI into the first stage (800)"));
    }

    // The limit lies between 0x0301, which is asked about, and 0x0302, which is not. Version 0
    // stands for an unknown one and passes without a question, so a mouse that does not tell its
    // version can still be used.
    void FirmwareGate_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("updaters");
        QTest::newRow("too old, yes") << 0x0301 << true << true << 1;
        QTest::newRow("too old, no") << 0x0301 << false << true << 0;
        QTest::newRow("new enough") << 0x0302 << true << false << 0;
        QTest::newRow("unknown version") << 0 << true << false << 0;
    }

    void FirmwareGate()
    {
        QFETCH(int, version);
        QFETCH(bool, answerYes);
        QFETCH(bool, asked);
        QFETCH(int, updaters);
        WindowFixture f;
        f.yesNoAnswer = answerYes;
        // The last argument runs before start-up reads the device; a version set after Create
        // would come too late for the gate.
        f.Create(true, false, false, {}, [&](WindowFixture& fx) {
            fx.Sim().SetFirmwareVersion(SimDevice::Mouse10800, uint16_t(version));
        });
        // A failed comparison leaves the test function, so the indexed reads below run only when
        // the lists have the entries.
        QCOMPARE(f.questions.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(f.questions[0], QString::fromUtf8(kFirmwareGateCaption) + "|" +
                                         QString::fromUtf8(kFirmwareGateText));
            // The wording is spelled out here next to the constant, so a change to the constant
            // alone makes the test fail.
            QCOMPARE(QString::fromUtf8(kFirmwareGateText),
                     QString::fromUtf8("鼠标固件版本过低，请更新固件后重新打开驱动继续使用。\n"
                                       "\"是\"更新固件，\"否\"退出程序。"));
        }
        QCOMPARE(f.updatersStarted.size(), updaters);
        if (updaters)
            QVERIFY(f.updatersStarted[0].endsWith("/Update/Firmlift"));
    }

    void FirmwareGateEndsTheProgramEitherWay()
    {
        // A new fixture for each answer keeps the questions, updaters and signals of the first
        // round out of the second.
        for (bool yes : {true, false}) {
            WindowFixture f;
            f.yesNoAnswer = yes;
            f.Create(true, false, false, {}, [](WindowFixture& fx) {
                fx.Sim().SetFirmwareVersion(SimDevice::Mouse10800, 0x0100);
            });
            // The start-up's gate ran before a spy could listen: run it again.
            QSignalSpy quit(f.window.get(), &CMouseConfigurationDlg::quitRequested);
            f.window->RunFirmwareGate();
            QCOMPARE(quit.size(), 1);
        }
    }

    // With both mice chosen, one command starts both updaters, the 10800's first, and asks to quit
    // a single time after them.
    void HelpUpdateStartsEveryUpdaterThenQuits()
    {
        WindowFixture f;
        f.Create(true, true, false);
        QSignalSpy quit(f.window.get(), &CMouseConfigurationDlg::quitRequested);
        f.window->OnHelpCommand(1002);
        QCOMPARE(f.updatersStarted.size(), 2);
        QVERIFY(f.updatersStarted[0].endsWith("/Update/Firmlift"));
        QVERIFY(f.updatersStarted[1].endsWith("/Update/3360/Firmlift"));
        QCOMPARE(quit.size(), 1);
        QVERIFY(f.errors.isEmpty());
    }

    // A failed start names the updater by its mouse and says where it was looked for.
    void HelpUpdateThatCannotStartKeepsRunning()
    {
        WindowFixture f;
        // Makes the start fail. The program must then stay, since quitting would take the error
        // message and the working driver away together.
        f.updaterStarts = false;
        f.Create(true, false, false);
        QSignalSpy quit(f.window.get(), &CMouseConfigurationDlg::quitRequested);
        f.window->OnHelpCommand(1002);
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(f.errors[0].contains("firmware updater for the 10800 mouse"));
        QVERIFY(f.errors[0].contains("Update/Firmlift"));
        QCOMPARE(quit.size(), 0);
    }

    // A button counts as selected just while its drop-down menu is open. Changing the view leaves
    // nothing selected, and closing the section moves the header below back to its place.
    void SelectionFollowsDropdownsAndClears()
    {
        WindowFixture f;
        f.Create(true, false, false);
        f.window->RestoreFromTray();
        ClickAt(f.window.get(), layout::kButtonHeader.center());
        QVERIFY(f.window->ButtonSectionExpanded());
        std::optional<int> whileOpen;
        // Set up before the click, because the menu is open only while the click is being handled:
        // inside it the selection is 3, and by the time ClickAt returns it is gone. An empty value
        // would mean that no menu opened.
        brevak::test::WhenMenuOpens([&](QMenu*) { whileOpen = f.window->SelectedButton(); });
        ClickAt(f.window.get(), layout::Dropdown(3).center());
        QCOMPARE(whileOpen, std::optional<int>(3));
        QCOMPARE(f.window->SelectedButton(), std::optional<int>());  // cleared with the menu
        ClickAt(f.window.get(), layout::kSideViewButton.center());
        QCOMPARE(f.window->CurrentView(), layout::View::Side);
        QCOMPARE(f.window->SelectedButton(), std::optional<int>());
        // Collapsing hides the drop-downs; the headers below go back up.
        ClickAt(f.window.get(), layout::kButtonHeader.center());
        QVERIFY(!f.window->findChild<QWidget*>("Dropdown1")->isVisible());
        QCOMPARE(f.window->findChild<QWidget*>("AxisSensitivityHeader")->geometry(),
                 layout::kAxisHeader);
    }
};

// Creates a QApplication, which the widgets need. The moc output is included below because the
// class with Q_OBJECT lives in this source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
