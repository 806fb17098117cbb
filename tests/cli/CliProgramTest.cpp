// brevakctl and a running main program: `sim ...` over the sim control socket, `quit` over the
// program's channel, first against stand-in servers, then against the real program.
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "CliSupport.h"
#include "platform/qt/AppChannel.h"
#include "platform/qt/SimControlServer.h"

using brevak::test::CliSandbox;

namespace {

// Stands in for the simulated devices and notes each call as text, so that a test can compare the
// arguments and their order. An empty result accepts the request; a text refuses it.
class RecordingTarget final : public brevak::SimControlTarget {
public:
    QStringList calls;
    std::string SimulateDpiStage(std::optional<brevak::SimDevice> mouse, int stage) override
    {
        // -1 stands for a request that names no mouse.
        calls << QStringLiteral("dpi %1 %2").arg(mouse ? int(*mouse) : -1).arg(stage);
        return {};
    }
    std::string Plug(brevak::SimDevice device) override
    {
        calls << QStringLiteral("plug %1").arg(int(device));
        return {};
    }
    std::string Unplug(brevak::SimDevice device) override
    {
        calls << QStringLiteral("unplug %1").arg(int(device));
        // Always refuses, so that the test can follow this text to brevakctl's stderr.
        return "the 3360 mouse is not plugged in";
    }
};

// exitCode stays -1 when brevakctl didn't start or had to be killed.
struct AsyncRun {
    int exitCode = -1;
    QByteArray err;
};

}  // namespace

class CliProgramTest : public QObject {
    Q_OBJECT

private:
    // Made anew by init() before each test, so no data or socket is carried over from the one
    // before.
    std::unique_ptr<CliSandbox> box_;

    // Runs brevakctl while this process keeps serving its sockets.
    AsyncRun RunServing(const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(box_->Environment());
        // Unlike CliSandbox::Run this adds no --simulate or --no-waits; tests that need them pass
        // them in `args`.
        p.start(CliSandbox::Program("brevakctl"),
                QStringList{"--data-dir", box_->DataDir()} + args);
        AsyncRun run;
        if (!p.waitForStarted())
            return run;
        // Waiting on the signal runs the event loop, which the servers living in this thread need
        // to answer. CliSandbox::Run would block in waitForFinished and the two sides would wait
        // for each other.
        QSignalSpy finished(&p, &QProcess::finished);
        if (!finished.wait(20000)) {
            p.kill();
            p.waitForFinished();
            return run;
        }
        run.exitCode = p.exitCode();
        run.err = p.readAllStandardError();
        return run;
    }

private slots:
    void init()
    {
        box_ = std::make_unique<CliSandbox>();
        QVERIFY(box_->IsValid());
    }

    void simCommandsReachTheSimControlSocket()
    {
        // Nobody listens yet, which gives exit 3. The same command succeeds below once the server
        // is there.
        QCOMPARE(RunServing({"sim", "dpi", "3"}).exitCode, 3);

        RecordingTarget target;
        brevak::SimControlServer server(target);
        QVERIFY(server.Listen(brevak::SimControlPath(box_->RuntimeDir())));
        QCOMPARE(RunServing({"sim", "dpi", "3"}).exitCode, 0);
        QCOMPARE(RunServing({"sim", "plug", "pad"}).exitCode, 0);
        const AsyncRun refused = RunServing({"sim", "unplug", "3360"});
        // A request refused by the target ends with 3 as well; only stderr tells it from a missing
        // program.
        QCOMPARE(refused.exitCode, 3);
        QVERIFY(refused.err.contains("not plugged in"));
        // Stages count from 1 on the command line and from 0 in the target, so "dpi 3" arrives as
        // stage 2. The pad arrives as device 2 and the 3360 as device 1.
        QCOMPARE(target.calls, (QStringList{"dpi -1 2", "plug 2", "unplug 1"}));
    }

    void quitAsksTheRunningProgramToEnd()
    {
        QCOMPARE(RunServing({"quit"}).exitCode, 3);

        brevak::AppChannelServer channel;
        QVERIFY(channel.Listen(brevak::AppChannelPath(box_->RuntimeDir())));
        channel.SetReady(true);
        QSignalSpy quit(&channel, &brevak::AppChannelServer::quitRequested);
        QCOMPARE(RunServing({"quit"}).exitCode, 0);
        QCOMPARE(quit.count(), 1);
    }

    void theRealMainProgramIsDrivenAndEnded()
    {
        const QString main = CliSandbox::Program("Brevak-10800dpi");
        if (!QFileInfo(main).isExecutable())
            QSKIP("the main program is not built");
        QProcess program;
        program.setProcessEnvironment(box_->Environment());
        program.start(main, {"--simulate", "--no-waits", "--data-dir", box_->DataDir()});
        QVERIFY(program.waitForStarted());
        const QString simSocket = brevak::SimControlPath(box_->RuntimeDir());
        // The socket file is the sign that the program has come far enough to take commands.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(simSocket), 20000);

        // While the main program runs on this data folder, brevakctl refuses to apply and ends
        // with 5.
        const AsyncRun refused = RunServing({"--simulate", "--no-waits", "apply"});
        QCOMPARE(refused.exitCode, 5);
        QCOMPARE(RunServing({"sim", "dpi", "2"}).exitCode, 0);
        QCOMPARE(RunServing({"sim", "unplug", "10800"}).exitCode, 0);
        QCOMPARE(RunServing({"sim", "plug", "10800"}).exitCode, 0);
        // quit returns once the program has ended.
        QCOMPARE(RunServing({"quit"}).exitCode, 0);
        // waitForFinished returns false for a process that has already ended, so the state is
        // checked first.
        QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(1000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // Once it has ended, writing is allowed again.
        QCOMPARE(RunServing({"--simulate", "--no-waits", "set", "rate", "1000"}).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(CliProgramTest)
#include "CliProgramTest.moc"
