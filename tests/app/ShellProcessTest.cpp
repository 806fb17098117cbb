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

class ShellProcessTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString run_;

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", run_);
        env.insert("XDG_CONFIG_HOME", tmp_.filePath("config"));
        env.insert("BREVAK_TRACE", "1");
        return env;
    }

    QString Bin(const char* name) const
    {
        return QDir(qEnvironmentVariable("BREVAK_BIN_DIR")).filePath(name);
    }

    QProcess* StartMain(const QString& simulate)
    {
        auto* p = new QProcess(this);
        p->setProcessEnvironment(Environment());
        p->start(Bin("Brevak-10800dpi"), {simulate, "--no-waits"});
        return p;
    }

    // The program took the lock and opened its channel.
    bool WaitForChannel()
    {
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
        QFile::setPermissions(run_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void SignalEndsLikeExit_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("duringStartup");
        for (int s : {SIGTERM, SIGINT, SIGHUP}) {
            QTest::addRow("%s running", strsignal(s)) << s << false;
        }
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
        QVERIFY(::kill(static_cast<pid_t>(p->processId()), signal) == 0);
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        // It shut down in order: the lock is free for the next start.
        QVERIFY(brevak::SingleInstance("Brevak_Mutex", run_).IsPrimary());
    }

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

QTEST_GUILESS_MAIN(ShellProcessTest)
#include "ShellProcessTest.moc"
