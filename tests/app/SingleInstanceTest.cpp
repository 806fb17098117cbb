// The per-user instance lock: exclusive, released by a crash, one winner among racing starts.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "platform/qt/SingleInstance.h"

using brevak::SingleInstance;

namespace {

// The test program doubles as a lock holder for the process cases: BREVAK_TEST_LOCK_DIR set
// means "take the lock, print the outcome, hold it for BREVAK_TEST_HOLD_MS".
int HolderMain()
{
    SingleInstance lock(QStringLiteral("Brevak_Mutex"),
                        qEnvironmentVariable("BREVAK_TEST_LOCK_DIR"));
    QFile out;
    (void)out.open(stdout, QIODevice::WriteOnly);
    out.write(lock.IsPrimary() ? "primary\n" : "second\n");
    out.flush();
    if (lock.IsPrimary())
        QThread::msleep(qEnvironmentVariableIntValue("BREVAK_TEST_HOLD_MS"));
    return lock.IsPrimary() ? 0 : 3;
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private:
    QProcess* StartHolder(const QString& dir, int holdMs)
    {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BREVAK_TEST_LOCK_DIR", dir);
        env.insert("BREVAK_TEST_HOLD_MS", QString::number(holdMs));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
        return p;
    }

private slots:
    void SecondHolderIsRefusedUntilFirstGoes()
    {
        QTemporaryDir dir;
        auto first = std::make_unique<SingleInstance>("Brevak_Mutex", dir.path());
        QVERIFY(first->IsPrimary());
        SingleInstance second("Brevak_Mutex", dir.path());
        QVERIFY(!second.IsPrimary());
        QVERIFY(second.OtherInstanceRunning());
        QVERIFY(second.error().isEmpty());
        first.reset();
        SingleInstance third("Brevak_Mutex", dir.path());
        QVERIFY(third.IsPrimary());
    }

    void KilledHolderDoesNotBlockNextStart()
    {
        QTemporaryDir dir;
        QProcess* holder = StartHolder(dir.path(), 60000);
        QVERIFY(holder->waitForReadyRead(10000));
        QCOMPARE(holder->readLine().trimmed(), QByteArray("primary"));
        QVERIFY(!SingleInstance("Brevak_Mutex", dir.path()).IsPrimary());
        holder->kill();  // SIGKILL: no destructor, no clean-up
        QVERIFY(holder->waitForFinished(10000));
        QVERIFY(SingleInstance("Brevak_Mutex", dir.path()).IsPrimary());
    }

    void RacingStartsLeaveExactlyOne()
    {
        QTemporaryDir dir;
        QList<QProcess*> procs;
        for (int i = 0; i < 7; ++i) procs.append(StartHolder(dir.path(), 1500));
        int primaries = 0;
        for (QProcess* p : procs) {
            QVERIFY(p->waitForFinished(20000));
            const QByteArray said = p->readAll().trimmed();
            QVERIFY2(said == "primary" || said == "second", said.constData());
            primaries += said == "primary";
        }
        QCOMPARE(primaries, 1);
    }

    void UnopenableFolderIsAnErrorNotAnotherInstance()
    {
        SingleInstance lock("Brevak_Mutex", "/nonexistent/folder");
        QVERIFY(!lock.IsPrimary());
        QVERIFY(!lock.OtherInstanceRunning());
        QVERIFY(!lock.error().isEmpty());
    }

    void RuntimeFolderFallsBackToPrivateFolder_data()
    {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<bool>("usesXdg");
        QTest::newRow("own folder") << QStringLiteral("<tmp>") << true;
        QTest::newRow("relative") << QStringLiteral("relative/run") << false;
        QTest::newRow("missing") << QStringLiteral("/nonexistent/run") << false;
        QTest::newRow("symlink") << QStringLiteral("<link>") << false;
        QTest::newRow("unset") << QString() << false;
    }

    void RuntimeFolderFallsBackToPrivateFolder()
    {
        QFETCH(QString, xdg);
        QFETCH(bool, usesXdg);
        QTemporaryDir dir;
        const QString link = dir.filePath("link");
        QVERIFY(QFile::link(dir.path(), link));
        xdg.replace("<tmp>", dir.path()).replace("<link>", link);
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        if (xdg.isNull()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", xdg.toLocal8Bit());
        }
        const QString got = brevak::UserRuntimeDirectory();
        qputenv("XDG_RUNTIME_DIR", saved);
        if (usesXdg) {
            QCOMPARE(got, dir.path());
        } else {
            QCOMPARE(got, QStringLiteral("/tmp/brevak-%1").arg(::getuid()));
            QCOMPARE(QFileInfo(got).permissions() & (QFile::ReadOther | QFile::WriteOther |
                                                     QFile::ReadGroup | QFile::WriteGroup),
                     QFile::Permissions());
        }
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("BREVAK_TEST_LOCK_DIR"))
        return HolderMain();
    QCoreApplication app(argc, argv);
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SingleInstanceTest.moc"
