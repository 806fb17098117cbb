// The main program on the real hidraw path: DPI reports read from the node, and the udev events
// of unplugging and plugging while it runs.
#include <QTest>

#include "HidrawSession.h"

using namespace brevak;
using namespace brevak::test;

namespace {

// The property comes as gdbus text such as (<['10800']>,), so the quotes in the search match one
// whole list entry. A failed call gives an empty text and counts as no mouse.
bool HasMouse(HidrawSession& s)
{
    return s.Property("Devices").contains("'10800'");
}

// Counts only what goes to the mouse: each feature report set and each output report adds one,
// while reads add nothing.
int SentCount(const QStringList& transcript)
{
    int n = 0;
    for (const QString& line : transcript)
        n += line.contains(" op=set_feature ") || line.contains(" op=output ");
    return n;
}

}  // namespace

class HidrawProgramTest : public QObject {
    Q_OBJECT

private slots:
    void DpiReportReachesTheNoticeAndTheBus()
    {
        // The catcher must own the notification name before the program starts. BusAddress()
        // brings the bus up, and StartProgram() then uses the same one.
        HidrawSession s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.Kernel().Plug(SimDevice::Mouse10800);
        NoticeCatcher notices;
        QVERIFY(notices.Listen(s.BusAddress()));
        QVERIFY2(s.StartProgram(), qPrintable(s.Error()));
        QVERIFY(HasMouse(s));
        QCOMPARE(s.Property("DpiStage"), QString("(<uint32 0>,)"));

        // PressDpiButton counts stages from 0 and the bus from 1, where 0 stood for no report yet:
        // 3 gives DpiStage 4 and the notice "fourth stage (3600)", 1 gives DpiStage 2 and 1200.
        // Waiting for each value keeps the two presses apart.
        for (int stage : {3, 1}) {
            s.Kernel().PressDpiButton(SimDevice::Mouse10800, stage);
            const QString want = QStringLiteral("(<uint32 %1>,)").arg(stage + 1);
            QTRY_COMPARE_WITH_TIMEOUT(s.Property("DpiStage"), want, 15000);
        }
        // The default stages: 800 1200 2400 3600 ...
        QTRY_COMPARE_WITH_TIMEOUT(notices.Texts().size(), 2, 15000);
        QVERIFY2(notices.Texts().at(0).contains("fourth stage (3600)"),
                 qPrintable(notices.Texts().join('|')));
        QVERIFY2(notices.Texts().at(1).contains("second stage (1200)"),
                 qPrintable(notices.Texts().join('|')));
        QVERIFY(s.Program()->state() == QProcess::Running);
    }

    void HotplugWhileTheProgramRuns()
    {
        HidrawSession s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.Kernel().Plug(SimDevice::Mouse10800);
        QVERIFY2(s.StartProgram(), qPrintable(s.Error()));
        QVERIFY(HasMouse(s));

        // An Apply that changed nothing sends little; after a re-plug the program cannot know
        // what the mouse holds and sends it everything again.
        QVERIFY(s.Ctl({"apply"}).exitCode == 0);
        // The first Apply's count is the measure for the one after the re-plug.
        const int full = SentCount(s.Kernel().Transcript());
        s.Kernel().ClearTranscript();
        QVERIFY(s.Ctl({"apply"}).exitCode == 0);
        const int unchanged = SentCount(s.Kernel().Transcript());
        QVERIFY2(unchanged < full, qPrintable(QStringLiteral("%1 of %2").arg(unchanged).arg(full)));

        s.Kernel().Unplug(SimDevice::Mouse10800);
        QTRY_VERIFY_WITH_TIMEOUT(!HasMouse(s), 30000);
        const CliRun none = s.Ctl({"apply"});
        QCOMPARE(none.exitCode, 3);
        s.Kernel().Plug(SimDevice::Mouse10800);
        QTRY_VERIFY_WITH_TIMEOUT(HasMouse(s), 30000);
        s.Kernel().ClearTranscript();
        const CliRun again = s.Ctl({"apply"});
        QVERIFY2(again.exitCode == 0, again.err.constData());
        // Equality with the first count shows that nothing sent before the unplugging was taken as
        // still held by the mouse.
        QCOMPARE(SentCount(s.Kernel().Transcript()), full);
        // The listener reads the re-plugged node.
        s.Kernel().PressDpiButton(SimDevice::Mouse10800, 2);
        QTRY_COMPARE_WITH_TIMEOUT(s.Property("DpiStage"), QString("(<uint32 3>,)"), 15000);

        // The baseline is taken after one full re-plug, so the fifty rounds below start from a
        // settled program.
        const int level = s.ProgramFdCount();
        const QString before = s.ProgramFds();
        for (int i = 0; i < 50; ++i) {
            s.Kernel().Unplug(SimDevice::Mouse10800);
            // Each round waits for both changes on the bus, otherwise a quick unplug and plug
            // could pass as no change at all.
            QTRY_VERIFY_WITH_TIMEOUT(!HasMouse(s), 30000);
            s.Kernel().Plug(SimDevice::Mouse10800);
            QTRY_VERIFY_WITH_TIMEOUT(HasMouse(s), 30000);
        }
        QCOMPARE(s.Property("Devices"), QString("(<['10800']>,)"));
        // Descriptors may close a little after the bus shows the mouse, so the count gets ten
        // seconds to return to its level.
        const bool back = QTest::qWaitFor([&] { return s.ProgramFdCount() == level; }, 10000);
        QVERIFY2(back, qPrintable(QStringLiteral("%1 descriptors, %2 before; before:\n%3\nafter:\n%4")
                                      .arg(s.ProgramFdCount())
                                      .arg(level)
                                      .arg(before, s.ProgramFds())));
        s.Kernel().PressDpiButton(SimDevice::Mouse10800, 5);
        QTRY_COMPARE_WITH_TIMEOUT(s.Property("DpiStage"), QString("(<uint32 6>,)"), 15000);
        QVERIFY(s.Program()->state() == QProcess::Running);
        s.EndProgram();
        // EndProgram() kills a program that ignores the quit request, and that would show here as
        // a crash exit.
        QCOMPARE(s.Program()->exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.Program()->exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(HidrawProgramTest)
#include "HidrawProgramTest.moc"
