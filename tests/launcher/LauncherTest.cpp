// Tarnis as a process: show the running program, or start it once and keep asking; exit 0 when
// it answered, 1 with the reason when it could not be started or never answered.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "platform/qt/AppChannel.h"
#include "platform/qt/SingleInstance.h"

using brevak::AppChannelServer;

namespace {

// Opens and closes the log on each call, so lines from several processes gather in one file. If
// the file can't be opened, the line is dropped without a word.
void AppendLine(const QString& file, const QByteArray& line)
{
    QFile f(file);
    if (f.open(QIODevice::Append))
        f.write(line + '\n');
}

// The test program doubles as a stand-in main program (started by the launcher through a link
// named "Brevak-10800dpi"): it logs its start, keeps one instance, serves the channel and logs the
// requests it takes.
int FakeMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString log = qEnvironmentVariable("BREVAK_FAKE_MAIN_LOG");
    // Logged before the lock is asked for, so a second copy that finds the lock taken and leaves
    // with 0 still counts as a start.
    AppendLine(log, "start");
    brevak::SingleInstance lock("Brevak_Mutex");
    if (!lock.IsPrimary())
        return 0;
    AppChannelServer server;
    if (!server.Listen(brevak::AppChannelPath()))
        return 1;
    server.SetReady(true);
    QObject::connect(&server, &AppChannelServer::showRequested,
                     [&](const QByteArray&) { AppendLine(log, "show"); });
    // Nobody stops this process from outside, so it ends itself after 6 seconds and gives up the
    // lock with it.
    QTimer::singleShot(6000, &app, &QCoreApplication::quit);
    return app.exec();
}

// Compares whole lines, so "start" does not count "start --data-dir /tmp/x y". A file that can't
// be opened gives 0, which the tests read as "nothing was started".
int CountLines(const QString& file, const QByteArray& line)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split('\n').count(line);
}

}  // namespace

class LauncherTest : public QObject {
    Q_OBJECT

private:
    // Replaced by init() for each test; dropping the old object deletes its folder with the
    // programs and the log in it.
    std::unique_ptr<QTemporaryDir> tmp_;
    QString bin_, run_, log_;

    // Copies the launcher under `name` into the test's own program folder.
    QString InstallLauncher(const QString& name = "Tarnis")
    {
        const QString target = QDir(bin_).filePath(name);
        const QString built = QDir(qEnvironmentVariable("BREVAK_BIN_DIR")).filePath("Tarnis");
        // The copy fails when the target exists or the built launcher is not found, and the empty
        // result then stands for that failure.
        if (!QFile::copy(built, target))
            return {};
        return target;
    }

    // Puts a main program next to the launcher that logs "start" with its arguments and ends with
    // 1 at once, without ever serving the channel. A failed QVERIFY here leaves this helper, not
    // the test that called it.
    void InstallScriptMain()
    {
        const QString path = QDir(bin_).filePath("Brevak-10800dpi");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho start \"$@\" >> \"$BREVAK_FAKE_MAIN_LOG\"\nexit 1\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    // Output of the last run that finished; a run that times out leaves them as they were.
    QByteArray out_, err_;

    // Gives the launcher's exit code, -1 when it is still running after the timeout, or -2 when it
    // crashed. The negative values can't be mistaken for the codes 0, 1 and 2 that the tests
    // expect.
    int RunLauncher(const QString& launcher, int timeoutMs = 20000, const QStringList& args = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A runtime folder of its own keeps the launcher away from a program that runs in the
        // user's session. The log variable is passed on to whatever the launcher starts, and makes
        // this binary act as the main program.
        env.insert("XDG_RUNTIME_DIR", run_);
        env.insert("BREVAK_FAKE_MAIN_LOG", log_);
        env.remove("XDG_ACTIVATION_TOKEN");
        env.remove("DESKTOP_STARTUP_ID");
        p.setProcessEnvironment(env);
        p.start(launcher, args);
        // The channel may be served by this very process: keep its event loop turning.
        if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, timeoutMs))
            return -1;
        out_ = p.readAllStandardOutput();
        err_ = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so no lock, channel or log
    // line carries over from one to the next.
    void init()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        bin_ = tmp_->filePath("bin");
        run_ = tmp_->filePath("run");
        log_ = tmp_->filePath("main.log");
        QVERIFY(QDir().mkpath(bin_));
        QVERIFY(QDir().mkpath(run_));
        // A runtime folder is meant to be open to its owner alone, as XDG_RUNTIME_DIR requires.
        QFile::setPermissions(run_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void RunningProgramGetsExactlyOneShowAndNothingStarts()
    {
        const QString launcher = InstallLauncher();
        QVERIFY(!launcher.isEmpty());
        // Should the launcher start a program by mistake, this script would leave a "start" line,
        // which the last check would catch.
        InstallScriptMain();
        AppChannelServer server;
        QVERIFY(server.Listen(brevak::AppChannelPath(run_)));
        server.SetReady(true);
        QSignalSpy shows(&server, &AppChannelServer::showRequested);
        QCOMPARE(RunLauncher(launcher), 0);
        QTRY_COMPARE(shows.size(), 1);
        // The first show has arrived by now; the pause gives a second one time to show up before
        // the count is checked again.
        QTest::qWait(200);
        QCOMPARE(shows.size(), 1);
        QCOMPARE(CountLines(log_, "start"), 0);
    }

    void NotRunningProgramIsStartedThenShown()
    {
        const QString launcher = InstallLauncher();
        // The link leads back to this test binary. Started through it with the log variable set,
        // main() goes to FakeMain.
        QVERIFY(QFile::link(QCoreApplication::applicationFilePath(),
                            QDir(bin_).filePath("Brevak-10800dpi")));
        QCOMPARE(RunLauncher(launcher), 0);
        QTRY_COMPARE(CountLines(log_, "show"), 1);
        // Copies that found the lock taken are counted too, so the number may be above 1 although
        // one program served the channel.
        const int starts = CountLines(log_, "start");
        QVERIFY2(starts >= 1 && starts <= 7, qPrintable(QString::number(starts)));
        // The stand-in keeps the lock until it ends; wait so the folder can go.
        QTRY_VERIFY_WITH_TIMEOUT(brevak::SingleInstance("Brevak_Mutex", run_).IsPrimary(), 15000);
    }

    void ProgramThatEndsIsStartedOnceAndReported()
    {
        const QString launcher = InstallLauncher();
        InstallScriptMain();
        // The script ends before it can answer, so the launcher must give up with 1 and not try a
        // second start.
        QCOMPARE(RunLauncher(launcher), 1);
        QCOMPARE(CountLines(log_, "start"), 1);
        QVERIFY2(err_.contains("Brevak-10800dpi") && err_.contains("ended"), err_.constData());
    }

    void MissingProgramIsReported()
    {
        // No main program is installed here, so the start itself has to fail and the message must
        // name the program and the reason.
        const QString launcher = InstallLauncher();
        QCOMPARE(RunLauncher(launcher), 1);
        QVERIFY2(err_.contains("Brevak-10800dpi") && err_.contains("no such file"),
                 err_.constData());
    }

    void LauncherWithoutItsNameStartsNothing()
    {
        // The same binary under another file name must refuse to work, even with a startable
        // program beside it. With the short timeout, a launcher that kept waiting would give -1
        // instead of 1.
        const QString launcher = InstallLauncher("Launcher");
        InstallScriptMain();
        QCOMPARE(RunLauncher(launcher, 5000), 1);
        QCOMPARE(CountLines(log_, "start"), 0);
        QVERIFY(err_.contains("Tarnis"));
    }

    void OptionsAreTakenLikeTheOtherPrograms_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QByteArray>("printed");
        QTest::addColumn<QByteArray>("started");  // the start line the program logs, or ""
        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("Usage: Tarnis")
                              << QByteArray();
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("Tarnis 2")
                                 << QByteArray();
        QTest::newRow("unknown") << QStringList{"--bogus"} << 2 << QByteArray("--bogus")
                                 << QByteArray();
        // Exit 1 comes from the script ending at once. The script's echo joins its arguments with
        // single spaces, so the path appears in the log without quotes.
        QTest::newRow("data folder") << QStringList{"--data-dir", "/tmp/x y"} << 1
                                     << QByteArray() << QByteArray("start --data-dir /tmp/x y");
    }

    void OptionsAreTakenLikeTheOtherPrograms()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QByteArray, printed);
        QFETCH(QByteArray, started);
        const QString launcher = InstallLauncher();
        InstallScriptMain();
        QCOMPARE(RunLauncher(launcher, 20000, args), exit);
        // Both streams are joined, so the test does not fix which one carries the text. The empty
        // text of the last row matches any output.
        QVERIFY2((out_ + err_).contains(printed), (out_ + err_).constData());
        if (started.isEmpty())
            QCOMPARE(CountLines(log_, "start"), 0);
        else
            QCOMPARE(CountLines(log_, started), 1);
    }
};

int main(int argc, char** argv)
{
    // The variable picks the role: RunLauncher sets it for its children, while the test run must
    // be started without it or no test would run.
    if (qEnvironmentVariableIsSet("BREVAK_FAKE_MAIN_LOG"))
        return FakeMain(argc, argv);
    QCoreApplication app(argc, argv);
    LauncherTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LauncherTest.moc"
