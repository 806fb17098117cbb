// The per-user instance lock: exclusive, released by a crash, one winner among racing starts.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // The name must match the one the tests pass and the folder comes from the parent, so both
    // processes contend for the same lock.
    SingleInstance lock(QStringLiteral("Brevak_Mutex"),
                        qEnvironmentVariable("BREVAK_TEST_LOCK_DIR"));
    QFile out;
    (void)out.open(stdout, QIODevice::WriteOnly);
    // The parent goes by this word, so each outcome has its own.
    out.write(lock.IsPrimary() ? "primary\n" : "second\n");
    // Without the flush the word could sit in the buffer for the whole hold, and a parent in
    // waitForReadyRead() would time out although the lock was taken.
    out.flush();
    // Only the winner sleeps, and `lock` stays in scope until the return, so the lock is held for
    // the whole time. A refused holder ends at once with code 3.
    if (lock.IsPrimary())
        QThread::msleep(qEnvironmentVariableIntValue("BREVAK_TEST_HOLD_MS"));
    return lock.IsPrimary() ? 0 : 3;
}

}  // namespace

// Cases within one process build SingleInstance objects directly; those that need a real second
// process go through StartHolder(), which runs this same program again. Tests that take a lock use
// a fresh temporary folder, so they meet neither each other's lock nor that of a running program.
class SingleInstanceTest : public QObject {
    Q_OBJECT

private:
    // Returns without waiting for the child, so a caller has to wait for its output or its end
    // before judging the lock. The process belongs to the test object; callers don't delete it.
    QProcess* StartHolder(const QString& dir, int holdMs)
    {
        auto* p = new QProcess(this);
        // setProcessEnvironment() replaces the child's whole environment, so the two variables are
        // added to a copy of the current one.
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
        // On the heap so that reset() can release the lock in mid-test while `second` still
        // exists.
        auto first = std::make_unique<SingleInstance>("Brevak_Mutex", dir.path());
        QVERIFY(first->IsPrimary());
        SingleInstance second("Brevak_Mutex", dir.path());
        QVERIFY(!second.IsPrimary());
        QVERIFY(second.OtherInstanceRunning());
        // A refusal is not a failure: the error stays empty, the reverse of the unopenable folder
        // below.
        QVERIFY(second.error().isEmpty());
        first.reset();
        // `second` is still alive here, so this also shows that a refused instance holds nothing
        // that blocks a later one.
        SingleInstance third("Brevak_Mutex", dir.path());
        QVERIFY(third.IsPrimary());
    }

    void KilledHolderDoesNotBlockNextStart()
    {
        QTemporaryDir dir;
        // The hold of 60 s outlasts both 10 s waits together, so the lock can only come free
        // through the kill, not because the holder ran out of time.
        QProcess* holder = StartHolder(dir.path(), 60000);
        QVERIFY(holder->waitForReadyRead(10000));
        QCOMPARE(holder->readLine().trimmed(), QByteArray("primary"));
        // The temporary is gone at the end of the statement and can't get in the way of the last
        // check.
        QVERIFY(!SingleInstance("Brevak_Mutex", dir.path()).IsPrimary());
        holder->kill();  // SIGKILL: no destructor, no clean-up
        // kill() only sends the signal; the lock is sure to be free once the process has ended.
        QVERIFY(holder->waitForFinished(10000));
        QVERIFY(SingleInstance("Brevak_Mutex", dir.path()).IsPrimary());
    }

    void RacingStartsLeaveExactlyOne()
    {
        QTemporaryDir dir;
        QList<QProcess*> procs;
        // All seven are started before the first is waited for. The winner's 1500 ms keep the lock
        // taken while the rest try; with a short hold a late starter could win as well and the
        // count would be 2.
        for (int i = 0; i < 7; ++i) procs.append(StartHolder(dir.path(), 1500));
        int primaries = 0;
        for (QProcess* p : procs) {
            QVERIFY(p->waitForFinished(20000));
            const QByteArray said = p->readAll().trimmed();
            // A holder that crashed or printed nothing fails here instead of passing as a loser.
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
        // The words in angle brackets are replaced in the test itself, since the temporary paths
        // exist only there. A null xdg means the variable is unset, and a null expected means that
        // no folder is given at all.
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("planted");  // what already stands at the fallback's name
        QTest::addColumn<QString>("expected");
        QTest::newRow("own folder") << QStringLiteral("<tmp>") << QString() << "<tmp>";
        QTest::newRow("relative") << QStringLiteral("relative/run") << QString() << "<fallback>";
        QTest::newRow("missing") << QStringLiteral("/nonexistent/run") << QString() << "<fallback>";
        // The link leads to a usable folder, so it is turned down for being a link and not for its
        // target.
        QTest::newRow("symlink") << QStringLiteral("<link>") << QString() << "<fallback>";
        QTest::newRow("unset") << QString() << QString() << "<fallback>";
        QTest::newRow("open fallback is closed")
            << QString() << QStringLiteral("folder 0755") << "<fallback>";
        QTest::newRow("planted link is refused")
            << QString() << QStringLiteral("link") << QString();
        QTest::newRow("planted file is refused")
            << QString() << QStringLiteral("file") << QString();
    }

    void RuntimeFolderFallsBackToPrivateFolder()
    {
        QFETCH(QString, xdg);
        QFETCH(QString, planted);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QTemporaryDir parent;  // stands in for /tmp, which the test leaves alone
        const QString link = dir.filePath("link");
        QVERIFY(QFile::link(dir.path(), link));
        const QString fallback = parent.filePath(QStringLiteral("brevak-%1").arg(::getuid()));
        if (planted == "folder 0755") {
            QVERIFY(QDir().mkdir(fallback));
            QVERIFY(QFile::setPermissions(fallback, QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadOther |
                                                        QFile::ExeOther | QFile::ReadGroup |
                                                        QFile::ExeGroup));
        } else if (planted == "link") {
            QVERIFY(QFile::link(dir.path(), fallback));
        } else if (planted == "file") {
            QFile file(fallback);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        xdg.replace("<tmp>", dir.path()).replace("<link>", link);
        expected.replace("<tmp>", dir.path()).replace("<fallback>", fallback);
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        // Kept apart from the value so that an unset variable is unset again afterwards rather
        // than left empty.
        const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        if (xdg.isNull()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", xdg.toLocal8Bit());
        }
        // The environment is put back before the result is compared, because a failing QCOMPARE
        // leaves the function and the next rows would inherit the changed variable.
        const QString got = brevak::UserRuntimeDirectory(nullptr, parent.path());
        if (wasSet)
            qputenv("XDG_RUNTIME_DIR", saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(got, expected);
        // In the "folder 0755" row the folder began open to group and others, so here the call
        // must have narrowed an existing folder, not just created a private one.
        if (got == fallback) {
            QCOMPARE(QFileInfo(got).permissions() &
                         (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                          QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
                     QFile::Permissions());
        }
    }
};

int main(int argc, char** argv)
{
    // Checked before anything else: a holder that went on to the tests would start holders of its
    // own.
    if (qEnvironmentVariableIsSet("BREVAK_TEST_LOCK_DIR"))
        return HolderMain();
    QCoreApplication app(argc, argv);
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SingleInstanceTest.moc"
