// The macro manager in the real program: a macro made and recorded with real key events under
// an X server, kept in "record.ini", assigned to a button and found in its slot on the wire
// after Apply.
#include <QtTest>

#include "E2eSupport.h"
#include "app/MainWindowLayout.h"
#include "macro/ui/MacroManagerLayout.h"

using brevak::e2e::E2eSession;
namespace macro = brevak::macro_layout;

namespace {

constexpr int kRightShiftKeycode = 62;  // in the X server's default key map

QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class MacroManagerE2eTest : public QObject {
    Q_OBJECT

private slots:
    // Under a window manager, clicks whose press and release come at once (touchpad taps,
    // xdotool) on the background of the main window and of the macro manager leave both where
    // they are, and the next click does its work; a press held and moved drags the window.
    void InstantClicksOnTheBackgroundDoNotMoveTheWindows()
    {
        if (QStandardPaths::findExecutable("openbox").isEmpty())
            QSKIP("openbox is not installed (scripts/deps)");
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QProcess wm;
        wm.setProcessEnvironment(session.Environment());
        wm.start("openbox", {});
        QVERIFY(wm.waitForStarted());
        QTest::qWait(500);  // the manager takes the screen
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));

        const QPoint background(600, 15);  // the title row, clear of every control
        const QRect main = session.MainRect();
        session.ClickAt(background);
        session.MoveTo(main.topLeft() + QPoint(200, 300));
        QTest::qWait(300);
        QCOMPARE(session.MainRect(), main);

        session.ClickAt(brevak::layout::kMacroHeader.center());
        const unsigned long manager = session.WaitForWindow(QStringLiteral("^Macro Manager$"));
        QVERIFY2(manager != 0, "the macro manager did not open");
        const QRect before = session.WindowRect(manager);
        for (int i = 0; i < 3; ++i) {
            session.ClickScreen(before.topLeft() + QPoint(300, 48));
            session.MoveTo(before.topLeft() + QPoint(420 - 60 * i, 300));
            QTest::qWait(200);
            QCOMPARE(session.WindowRect(manager), before);
        }
        // The next click is not swallowed: New makes a macro.
        session.ClickScreen(before.topLeft() + macro::kNew.center());
        QTRY_VERIFY_WITH_TIMEOUT(
            ReadFile(session.DataDir() + QStringLiteral("record.ini")).contains("0=Macro_1"),
            15000);
        session.ClickScreen(before.topLeft() + macro::kOk.center());
        QTRY_VERIFY_WITH_TIMEOUT(!session.VisibleTopLevels().contains(manager), 15000);

        session.DragAt(background, background + QPoint(-120, 60));
        QTRY_COMPARE_WITH_TIMEOUT(session.MainRect().topLeft(), main.topLeft() + QPoint(-120, 60),
                                  3000);
        wm.terminate();
        wm.waitForFinished(3000);
    }

    void RecordedMacroReachesTheMouseInItsSlot()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));

        session.ClickAt(brevak::layout::kMacroHeader.center());
        const unsigned long manager = session.WaitForWindow(QStringLiteral("^Macro Manager$"));
        QVERIFY2(manager != 0, "the macro manager did not open");
        const QPoint origin = session.WindowRect(manager).topLeft();
        const auto click = [&](const QRect& r) { session.ClickScreen(origin + r.center()); };

        click(macro::kNew);
        click(macro::kRecordButton);
        session.Key(QStringLiteral("a"));
        // By its key code: asked for the keysym Shift_R, xdotool presses the left Shift too.
        session.KeyDown(QString::number(kRightShiftKeycode));
        session.KeyUp(QString::number(kRightShiftKeycode));
        session.SaveShot(QStringLiteral("macro-manager-recording"));
        click(macro::kOk);
        QTRY_VERIFY_WITH_TIMEOUT(!session.VisibleTopLevels().contains(manager), 15000);

        const QString macroFile = session.DataDir() + QStringLiteral("record.ini");
        const QString text = ReadFile(macroFile);
        QVERIFY2(text.contains(QStringLiteral("0=Macro_1")), qPrintable(text));
        for (const char* item :
             {"Item0=A   Dn", "Item1=A   Up", "Item2=Right Shift   Dn", "Item3=Right Shift   Up"})
            QVERIFY2(text.contains(QString::fromLatin1(item)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("ItemCount=4")), qPrintable(text));

        // Button 4 runs the macro, assigned by the command-line companion against the same data
        // folder while the program is away; the program then loads the profile again.
        QCOMPARE(session.QuitProgram(), 0);
        QByteArray err;
        QVERIFY2(session.Ctl({"set", "button", "4", "macro", "Macro_1"}, nullptr, &err) == 0,
                 err.constData());
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));
        session.ClickAt(brevak::layout::kApplyButton.center());

        // Slot 0 (command 0x05, slot byte 0) carries loop 1, then press A (0x04) and, 50 ms
        // apart, release A, press and release Right Shift (0xE5).
        const QString slot = QStringLiteral("0000010504ff0400327fe50032ffe50032");
        QTRY_VERIFY_WITH_TIMEOUT(!session.WireLines("output", slot, "10800").isEmpty(), 10000);
        // The button block gives the mouse's fifth entry (its number for button 4) the macro
        // of slot 0, run once (0x01), kind 0x0A.
        bool assigned = false;
        for (const QString& line : session.WireLines("output", "00", "10800")) {
            const QString data = line.section(QStringLiteral("data="), 1).trimmed();
            assigned = assigned || data.mid(2 + 2 * 16, 8) == QLatin1String("0001000a");
        }
        QVERIFY(assigned);
        QCOMPARE(session.QuitProgram(), 0);
    }
};

QTEST_GUILESS_MAIN(MacroManagerE2eTest)
#include "MacroManagerE2eTest.moc"
