// The window's Apply leaves out the steps the devices took earlier in the same connection, and
// sends everything again after a reset, an updater, another program's write or Shift+Apply;
// with nothing to send it still saves and says so without a bar.
#include <QSignalSpy>
#include <QtTest>

#include "WindowSupport.h"
#include "app/ApplyProgressOverlay.h"
#include "app/MainWindowLayout.h"
#include "profile/LanguageTable.h"

using namespace brevak;
using namespace brevak::test;

namespace {

// The macro commands (0x05) a wire log carries from `from` on, per device.
int MacroCommands(const QByteArray& log, qsizetype from, const char* dev)
{
    int n = 0;
    for (const QByteArray& line : log.mid(from).split('\n'))
        if (line.contains(QByteArray("dev=") + dev + " op=set_feature data=0005"))
            ++n;
    return n;
}

}  // namespace

class FastApplyTest : public QObject {
    Q_OBJECT

private:
    // Runs `act` (which starts an upload) and returns the macro commands it sent to the 10800.
    static int Sent(WindowFixture& f, const std::function<void()>& act)
    {
        // The end of the last upload stays on show a moment, over the buttons.
        auto* overlay = f.window->findChild<ApplyProgressOverlay*>();
        if (overlay && !QTest::qWaitFor([overlay] { return !overlay->isVisible(); }, 10000))
            return -2;
        const qsizetype from = f.WireLog().size();
        if (!f.ApplyAndWait(act))
            return -1;
        return MacroCommands(f.WireLog(), from, "10800");
    }
    static std::function<void()> ClickApply(WindowFixture& f, Qt::KeyboardModifiers modifiers = {})
    {
        return [&f, modifiers] {
            QWidget* button = f.window->childAt(layout::kApplyButton.center());
            const QPoint local = button->mapFrom(f.window.get(), layout::kApplyButton.center());
            QTest::mousePress(button, Qt::LeftButton, modifiers, local);
            QTest::mouseRelease(button, Qt::LeftButton, modifiers, local);
        };
    }
    static QString Text(WindowFixture& f, TextId id)
    {
        return QString::fromStdString(f.window->Language().Text(id));
    }
    // The feature reports `act` sent to `dev` (empty: to any device).
    static int Reports(WindowFixture& f, const std::function<void()>& act, QByteArray dev = {})
    {
        auto* overlay = f.window->findChild<ApplyProgressOverlay*>();
        if (overlay && !QTest::qWaitFor([overlay] { return !overlay->isVisible(); }, 10000))
            return -2;
        const qsizetype from = f.WireLog().size();
        if (!f.ApplyAndWait(act))
            return -1;
        const QByteArray what =
            dev.isEmpty() ? QByteArray(" op=set_feature") : "dev=" + dev + " op=set_feature";
        return static_cast<int>(f.WireLog().mid(from).count(what));
    }

private slots:
    void SecondApplySkipsMacrosUntilSomethingMakesThemUnknown()
    {
        WindowFixture f;
        f.Create(true, false, false);
        f.window->RestoreFromTray();
        QCOMPARE(Sent(f, ClickApply(f)), 12);
        f.Working().sensitivityX = 9;
        QCOMPARE(Sent(f, ClickApply(f)), 0);
        QCOMPARE(f.Sim().Memory(SimDevice::Mouse10800).sensitivity[0], uint8_t(180));

        // A factory reset sends everything, and the Apply after it nothing again.
        f.okCancelAnswer = true;
        QCOMPARE(Sent(f, [&f] { ClickAt(f.window.get(), layout::kResetButton.center()); }), 12);
        QCOMPARE(Sent(f, ClickApply(f)), 0);

        // Another program wrote to the mouse.
        f.services->Memory().ForgetAll();
        QCOMPARE(Sent(f, ClickApply(f)), 12);

        // Unplugged and plugged back: a new connection.
        f.Sim().Unplug(SimDevice::Mouse10800);
        QTRY_VERIFY(!f.services->Link().AnyMouseConnected());
        f.Sim().Plug(SimDevice::Mouse10800);
        QTRY_VERIFY(f.services->Link().AnyMouseConnected());
        f.window->RestoreFromTray();  // a removal hid the window
        QCOMPARE(Sent(f, ClickApply(f)), 12);
    }

    void NothingChangedSendsNothingSavesAndSaysSo()
    {
        WindowFixture f;
        f.Create(true, false, true);
        f.window->RestoreFromTray();
        QVERIFY(Reports(f, ClickApply(f)) > 0);
        auto* overlay = f.window->findChild<ApplyProgressOverlay*>();
        QVERIFY(overlay->ShowsBar());

        f.Working().sensitivityY = static_cast<uint8_t>(f.Working().sensitivityY % 11 + 1);
        QCOMPARE(Reports(f, ClickApply(f)), 1);  // 0x0B alone
        QVERIFY(overlay->ShowsBar());

        const QString record = QString::fromStdString(f.services->Profiles().RecordPath());
        QVERIFY(QFile::remove(record));
        QCOMPARE(Reports(f, ClickApply(f)), 0);
        QCOMPARE(overlay->Outcome(), Text(f, TextId::TextNothingToSend));
        QVERIFY(!overlay->ShowsBar());
        QVERIFY(QFile::exists(record));  // saved all the same
    }

    void ShiftApplySendsEverything()
    {
        WindowFixture f;
        f.Create(true, false, true);
        f.window->RestoreFromTray();
        QCOMPARE(Sent(f, ClickApply(f)), 12);
        QCOMPARE(Reports(f, ClickApply(f), "10800"), 0);
        QCOMPARE(Sent(f, ClickApply(f, Qt::ShiftModifier)), 12);
        QCOMPARE(Reports(f, ClickApply(f, Qt::ShiftModifier), "pad"), 4);
        QCOMPARE(Reports(f, ClickApply(f), "pad"), 0);
        auto* overlay = f.window->findChild<ApplyProgressOverlay*>();
        QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), 10000);
        QWidget* button = f.window->childAt(layout::kApplyButton.center());
        QCOMPARE(button->toolTip(), Text(f, TextId::TextApplyFullTip));
        QVERIFY(button->toolTip().contains("Shift"));
    }

    void TheFirmwareUpdaterMakesTheNextApplyWhole()
    {
        WindowFixture f;
        f.Create(true, false, false);
        f.window->RestoreFromTray();
        QCOMPARE(Sent(f, ClickApply(f)), 12);
        f.updaterStarts = false;
        f.window->OnHelpCommand(1002);  // an updater that could not start changed nothing
        QCOMPARE(Sent(f, ClickApply(f)), 0);
        f.updaterStarts = true;
        f.window->OnHelpCommand(1002);
        QCOMPARE(Sent(f, ClickApply(f)), 12);
    }
};

QTEST_MAIN(FastApplyTest)
#include "FastApplyTest.moc"
