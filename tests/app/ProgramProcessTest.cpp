// The main program as a process: one instance per user, a silent second start, quit over the
// channel, and a clean exit that frees the lock for the next start.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/qt/AppChannel.h"
#include "platform/qt/SingleInstance.h"

class ProgramProcessTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString run_;

    QProcess* Start(const QStringList& extra = {})
    {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", run_);
        env.insert("XDG_CONFIG_HOME", tmp_.filePath("config"));
        p->setProcessEnvironment(env);
        p->start(QDir(qEnvironmentVariable("BREVAK_BIN_DIR")).filePath("Brevak-10800dpi"),
                 QStringList{"--simulate", "--no-waits"} + extra);
        return p;
    }

private slots:
    void initTestCase()
    {
        run_ = tmp_.filePath("run");
        QVERIFY(QDir().mkpath(run_));
        QFile::setPermissions(run_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void SecondInstanceExitsAtOnceAndQuitEndsTheFirst()
    {
        QProcess* first = Start();
        QVERIFY(first->waitForStarted());
        const QString channel = brevak::AppChannelPath(run_);
        // The channel opens before the splash, right after the lock is taken.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(channel), 10000);

        QElapsedTimer clock;
        clock.start();
        QProcess* second = Start({"--show"});
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(second->readAllStandardError().isEmpty());
        // Well before the first one's three-second splash is over.
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(first->state(), QProcess::Running);

        // A quit during start-up is kept and carried out once start-up is done.
        QVERIFY(brevak::SendAppRequest(channel, {brevak::AppRequest::Kind::Quit, {}}, 5000));
        QVERIFY(first->waitForFinished(20000));
        QCOMPARE(first->exitCode(), 0);
        QVERIFY(brevak::SingleInstance("Brevak_Mutex", run_).IsPrimary());
        // The data folder was provisioned on this first start.
        QVERIFY(QFileInfo::exists(tmp_.filePath("config/Brevak-10800dpi/str.ini")));
    }

    // brevakctl takes the lock while it changes the folder or looks for the program: a start that
    // meets it waits and goes on once it is let go, instead of ending as if a copy ran.
    void StartWaitsForALockThatNoCopyOfItHolds()
    {
        run_ = tmp_.filePath("run-held");
        QVERIFY(QDir().mkpath(run_));
        QFile::setPermissions(run_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto held = std::make_unique<brevak::SingleInstance>("Brevak_Mutex", run_);
        QVERIFY(held->IsPrimary());
        QProcess* p = Start();
        QVERIFY(p->waitForStarted());
        QVERIFY(!p->waitForFinished(1500));
        held.reset();
        const QString channel = brevak::AppChannelPath(run_);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(channel), 10000);
        QVERIFY(brevak::SendAppRequest(channel, {brevak::AppRequest::Kind::Quit, {}}, 5000));
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitCode(), 0);
        run_ = tmp_.filePath("run");
    }

    // A save killed between writing its temporary file and the rename leaves the file; the next
    // start removes it, and only such files of writers that are gone, only in the data folder.
    void TemporaryFilesOfAKilledSaveGoAtTheNextStart()
    {
        QProcess gone;
        gone.start("true", {});
        QVERIFY(gone.waitForStarted(5000));
        const QString dead = QString::number(gone.processId());
        QVERIFY(gone.waitForFinished(5000));
        const QString alive = QString::number(QCoreApplication::applicationPid());
        const QString data = tmp_.filePath("config/Brevak-10800dpi/");
        QVERIFY(QDir().mkpath(data + "sub"));
        const QString stale = ".str.ini.tmp-" + dead + "-4-0";
        const QStringList kept{".str.ini.tmp-" + alive + "-0-0",  // a writer still at work
                               "str.ini.tmp-" + dead + "-4-0",   // not our form
                               ".notes.tmp-" + dead + "-x-0", "sub/" + stale};
        for (const QString& name : QStringList{stale} + kept) {
            QFile f(data + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("half a file");
        }
        QProcess* p = Start();
        QVERIFY(p->waitForStarted());
        const QString channel = brevak::AppChannelPath(run_);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(channel), 10000);
        QVERIFY(brevak::SendAppRequest(channel, {brevak::AppRequest::Kind::Quit, {}}, 5000));
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitCode(), 0);
        QVERIFY(!QFileInfo::exists(data + stale));
        for (const QString& name : kept) QVERIFY2(QFileInfo::exists(data + name), qPrintable(name));
    }

    void BadOptionIsAnErrorInWords()
    {
        QProcess* p = Start({"--simulate=mouse"});
        QVERIFY(p->waitForFinished(10000));
        QCOMPARE(p->exitCode(), 2);
        QVERIFY(p->readAllStandardError().contains("mouse"));
    }
};

QTEST_GUILESS_MAIN(ProgramProcessTest)
#include "ProgramProcessTest.moc"
