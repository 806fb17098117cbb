// What goes wrong on the real hidraw path, said in words: a mouse unplugged in the middle of an
// Apply, a node this user may not open, a device that answers with the wrong length.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "HidrawSession.h"

using namespace brevak;
using namespace brevak::test;

class HidrawFaultTest : public QObject {
    Q_OBJECT

private slots:
    void UnplugDuringAnApply()
    {
        HidrawSession s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.Kernel().Plug(SimDevice::Mouse10800);
        QVERIFY(s.Ctl({"set", "dpi", "2", "1600"}).exitCode == 0);
        const auto saved = s.Sandbox().Snapshot();

        s.Kernel().VanishInMacroBlock(SimDevice::Mouse10800);
        const CliRun run = s.Ctl({"apply", "--json"});
        QVERIFY(s.Kernel().WaitVanished(0));
        QCOMPARE(run.exitCode, 6);
        const QString error = run.Json()["errors"].toArray().at(0).toString();
        QVERIFY2(error.contains("the 10800 mouse failed at step") && error.contains("acro"),
                 qPrintable(error));
        QVERIFY(run.err.contains("Check the cable"));
        QCOMPARE(s.Sandbox().Snapshot(), saved);

        s.Kernel().Unplug(SimDevice::Mouse10800);
        s.Kernel().Plug(SimDevice::Mouse10800);
        s.Kernel().ClearTranscript();
        const CliRun again = s.Ctl({"apply"});
        QVERIFY2(again.exitCode == 0, again.err.constData());
        QVERIFY(again.out.contains("Applied to 10800"));
        QVERIFY(!s.Kernel().Transcript().filter(" op=output ").isEmpty());  // the macro block
    }

    // The node opens with EACCES for this user: every upload command says so and names the fix,
    // as text and in its JSON, instead of asking to connect the mouse.
    void UploadsNameADeniedNode_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("apply") << QStringList{"apply"};
        QTest::newRow("reset") << QStringList{"reset"};
        QTest::newRow("switch --apply") << QStringList{"switch", "1", "--apply"};
    }
    void UploadsNameADeniedNode()
    {
        QFETCH(QStringList, args);
        HidrawSession s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.Kernel().Plug(SimDevice::Mouse10800);
        s.Kernel().SetNodeMode(SimDevice::Mouse10800, 0600);
        const QString node = s.Kernel().NodePath(SimDevice::Mouse10800, "command");

        const CliRun run = s.CtlAsNobody(args);
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains("may not open") && run.err.contains(node.toUtf8()) &&
                     run.err.contains("70-brevak.rules") && !run.err.contains("Connect it"),
                 run.err.constData());
        const CliRun json = s.CtlAsNobody(args + QStringList{"--json"});
        QCOMPARE(json.exitCode, 3);
        QVERIFY(json.Json()["denied"].toArray().contains(node));
        const QString error = json.Json()["errors"].toArray().at(0).toString();
        QVERIFY2(error.contains("permission denied") && error.contains("70-brevak.rules"),
                 qPrintable(error));
    }

    // The main program started by that user says it in its first notice.
    void TheWindowNamesADeniedNode()
    {
        HidrawSession s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.Kernel().Plug(SimDevice::Mouse10800);
        s.Kernel().SetNodeMode(SimDevice::Mouse10800, 0600);
        const QByteArray err = s.ProgramAsNobodyUntil("70-brevak.rules", 30000);
        QVERIFY2(err.contains("this user may not open it") && err.contains("70-brevak.rules"),
                 err.constData());
    }

    // A feature answer shorter than the report: a clear error within the timeouts, never a
    // hang. (A longer one cannot reach the program: hidraw never fills more than its buffer.)
    void ShortAnswers()
    {
        HidrawSession s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.Kernel().Plug(SimDevice::Mouse10800);
        s.Kernel().SetAnswerFault(SimDevice::Mouse10800, AnswerFault::Short);
        QElapsedTimer clock;
        clock.start();
        const CliRun run = s.Ctl({"apply"});
        qInfo("apply with short answers took %lld ms: %s", clock.elapsed(), run.err.constData());
        QVERIFY2(run.exitCode == 6, run.err.constData());
        QVERIFY2(run.err.contains("the 10800 mouse failed at step") ||
                     run.err.contains("short answers"),
                 run.err.constData());
    }
};

QTEST_GUILESS_MAIN(HidrawFaultTest)
#include "HidrawFaultTest.moc"
