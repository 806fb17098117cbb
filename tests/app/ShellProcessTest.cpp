// The main program as a process, as the shell meets it: a signal ends it the way the tray's Exit
// does, and a restore it refuses reaches the launcher's standard error.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "platform/qt/AppChannel.h"
#include "platform/qt/SingleInstance.h"

// Launches the built executables as child processes and judges them from outside: by exit code,
// standard error, the request channel and the lock. initTestCase creates the private runtime
// folder first; each test then starts a process with Environment(), waits for the channel or a
// trace line, and ends it by a signal or a Quit request. All tests share run_ and so one lock,
// which means a process must be gone before the next one starts.
class ShellProcessTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString run_;

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", run_);
        env.insert("XDG_CONFIG_HOME", tmp_.filePath("config"));
        // Start-up's trace lines on standard error are what SignalEndsStartupMessageBox waits for.
        env.insert("BREVAK_TRACE", "1");
        return env;
    }

    QString Bin(const char* name) const
    {
        return QDir(qEnvironmentVariable("BREVAK_BIN_DIR")).filePath(name);
    }

    QProcess* StartMain(const QString& simulate)
    {
        // The test object is the parent, so the process outlives this call; a process still
        // running is killed when the object is destroyed.
        auto* p = new QProcess(this);
        p->setProcessEnvironment(Environment());
        p->start(Bin("Brevak-10800dpi"), {simulate, "--no-waits"});
        return p;
    }

    // The program took the lock and opened its channel.
    bool WaitForChannel()
    {
        // Polled by hand because the QTRY macros return without a value and cannot be used in a
        // bool function. The last check counts a channel that appeared during the final wait.
        const QString channel = brevak::AppChannelPath(run_);
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(channel) && t.elapsed() < 10000) QTest::qWait(50);
        return QFileInfo::exists(channel);
    }

private slots:
    void initTestCase()
    {
        run_ = tmp_.filePath("run");
        QVERIFY(QDir().mkpath(run_));
        // Owner-only access, as the XDG rules demand of a runtime folder.
        QFile::setPermissions(run_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void SignalEndsLikeExit_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("duringStartup");
        for (int s : {SIGTERM, SIGINT, SIGHUP}) {
            QTest::addRow("%s running", strsignal(s)) << s << false;
        }
        // Sent without waiting for the window, so the signal arrives while start-up is still going
        // on.
        QTest::addRow("SIGTERM under the splash") << int(SIGTERM) << true;
    }

    void SignalEndsLikeExit()
    {
        QFETCH(int, signal);
        QFETCH(bool, duringStartup);
        QProcess* p = StartMain("--simulate");
        QVERIFY(p->waitForStarted());
        QVERIFY(WaitForChannel());
        if (!duringStartup) {
            // Answered once start-up is done and the window came up.
            QString refusal;
            QVERIFY(brevak::SendShowRequest(brevak::AppChannelPath(run_),
                                            {brevak::AppRequest::Kind::Show, {}}, 5000, 15000,
                                            refusal));
            QVERIFY(refusal.isEmpty());
        }
        // QProcess can only send SIGTERM or SIGKILL itself, hence the direct call. If the signal's
        // default action ended the program, exitStatus would be CrashExit, so NormalExit shows
        // that it was handled.
        QVERIFY(::kill(static_cast<pid_t>(p->processId()), signal) == 0);
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        // It shut down in order: the lock is free for the next start.
        QVERIFY(brevak::SingleInstance("Brevak_Mutex", run_).IsPrimary());
    }

    // A damaged file's message box at start-up does not hold a signal back.
    void SignalEndsStartupMessageBox_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");  // empty: a folder instead of the file
        QTest::addColumn<QByteArray>("trace");    // the line start-up writes before its box
        QTest::newRow("short record") << "config0.bin" << QByteArray(100, '\1')
                                      << QByteArray("not loaded");
        QTest::newRow("unknown language")
            << "str0.ini" << QByteArray("[Skins]\r\nLan=XX\r\n[Profile]\r\nIsDefault=Y\r\n")
            << QByteArray("not used");
        QTest::newRow("unreadable macro file") << "record.ini" << QByteArray()
                                               << QByteArray("macro slots kept");
    }

    void SignalEndsStartupMessageBox()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, trace);
        // Each row gets its own folder, so damage from one row cannot show up in the next.
        const QString data = tmp_.filePath("damaged-" + QString(QTest::currentDataTag()));
        // brevakctl has to finish before the file is damaged, or its own writing could replace the
        // damage.
        QProcess ctl;
        ctl.setProcessEnvironment(Environment());
        ctl.start(Bin("brevakctl"), {"--data-dir", data, "--simulate", "--no-waits", "apply"});
        QVERIFY(ctl.waitForFinished(20000));
        QCOMPARE(ctl.exitCode(), 0);
        const QString path = QDir(data).filePath(file);
        // The old file must go first: mkdir fails while a file of that name exists.
        QFile::remove(path);
        if (content.isEmpty()) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }

        auto* p = new QProcess(this);
        p->setProcessEnvironment(Environment());
        p->start(Bin("Brevak-10800dpi"), {"--simulate", "--no-waits", "--data-dir", data});
        QVERIFY(p->waitForStarted());
        QByteArray err;
        // Each read empties the buffer, so the pieces are collected in err; otherwise a line
        // arriving in two parts would never match.
        QTRY_VERIFY_WITH_TIMEOUT((err += p->readAllStandardError()).contains(trace), 15000);
        // The box is up (it waits for its OK) once the trace is out.
        QTest::qWait(1000);
        QCOMPARE(p->state(), QProcess::Running);
        QVERIFY(::kill(static_cast<pid_t>(p->processId()), SIGTERM) == 0);
        const bool ended = p->waitForFinished(3000);
        // Killed before the check, because a failing QVERIFY2 leaves the function and the process
        // would keep the lock into the next row.
        if (!ended)
            p->kill();
        QVERIFY2(ended, "the message box held the signal back");
        QCOMPARE(p->exitCode(), 0);
    }

    // With only the pad simulated, the main program runs but refuses to show its window. The
    // launcher still exits with 0, so the reason on standard error is the only sign of the
    // refusal.
    void LauncherPrintsWhyTheWindowStaysHidden()
    {
        QProcess* main = StartMain("--simulate=pad");
        QVERIFY(main->waitForStarted());
        QVERIFY(WaitForChannel());

        QProcess launcher;
        launcher.setProcessEnvironment(Environment());
        launcher.start(Bin("Tarnis"), {});
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitCode(), 0);
        const QString err = QString::fromUtf8(launcher.readAllStandardError());
        QVERIFY2(err.contains("Tarnis: The system did not detect Brevak-10800dpi!"),
                 qPrintable(err));

        QVERIFY(brevak::SendAppRequest(brevak::AppChannelPath(run_),
                                       {brevak::AppRequest::Kind::Quit, {}}, 5000));
        QVERIFY(main->waitForFinished(20000));
        QCOMPARE(main->exitCode(), 0);
    }
};

// No widgets are created in this process, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(ShellProcessTest)
#include "ShellProcessTest.moc"
