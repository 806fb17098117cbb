// The queue's word to its callers: overtaken switches are told and never made, the bound refuses
// at once, callers that gave up get nothing done, a failed switch keeps the line, and brevakctl
// talks to no holder of the name that runs as another user.
#include <unistd.h>

#include <QtTest>

#include "QueueClients.h"
#include "e2e/TestShard.h"

using namespace brevak::test;

class QueueCallersProcessTest : public QObject, public QueueClients {
    Q_OBJECT

private slots:
    // A test function a shard: the shards run side by side.
    void init()
    {
        BREVAK_SKIP_OTHER_SHARDS();
        SetUp();
    }
    void cleanup() { TearDown(); }

    // Twenty queued switches and a brevakctl switch make one upload; the bound holds.
    void QueuedSwitchesMergeAndTheQueueHasABound()
    {
        PrepareLines();
        const int before = Uploads();
        QProcess* blocker = Blocker();
        // A client that presses its hotkey twenty times, then the user at the terminal.
        QDBusConnection hotkey = Client();
        std::vector<QDBusPendingCall> switches;
        for (int i = 0; i < 20; ++i)
            switches.push_back(Async(hotkey, "SwitchProfile", {uint(2 + i % 2)}));
        const Run mine = Brevakctl({"switch", "1", "--apply"});
        QVERIFY(QTest::qWaitFor(
            [&] { return std::all_of(switches.begin(), switches.end(), Finished); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);
        for (const QDBusPendingCall& c : switches) {
            QCOMPARE(c.error().name(), kError + "Superseded");
            QVERIFY2(c.error().message().contains("newer switch to profile"),
                     qPrintable(c.error().message()));
        }
        QVERIFY2(mine.code == 0, qPrintable(mine.err));
        QVERIFY2(mine.out.contains("Profile 1 ("), qPrintable(mine.out));
        // The blocker and the last switch: two uploads, not twenty-two.
        QCOMPARE(Uploads() - before, 2);
        QCOMPARE(Current(), 1u);

        // Beyond eight waiting jobs a call is refused at once.
        blocker = Blocker();
        std::vector<QDBusPendingCall> reloads;
        for (int i = 0; i < 11; ++i) reloads.push_back(Async(hotkey, "Reload"));
        QVERIFY(QTest::qWaitFor(
            [&] { return std::all_of(reloads.begin(), reloads.end(), Finished); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);
        int full = 0, done = 0;
        for (const QDBusPendingCall& c : reloads) {
            done += c.isError() ? 0 : 1;
            full += c.error().name() == kError + "QueueFull" ? 1 : 0;
        }
        QCOMPARE(done, 8);
        QCOMPARE(full, 3);

        // brevakctl's switch without upload is a switch too: it overtakes the hotkey's.
        const int uploads = Uploads();
        blocker = Blocker();
        QDBusPendingCall three = Async(hotkey, "SwitchProfile", {3u});
        const Run files = Brevakctl({"switch", "2"});
        QVERIFY(QTest::qWaitFor([&] { return Finished(three); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);
        QVERIFY2(files.code == 0, qPrintable(files.err));
        QCOMPARE(three.error().name(), kError + "Superseded");
        QVERIFY2(three.error().message().contains("newer switch to profile 2"),
                 qPrintable(three.error().message()));
        QCOMPARE(Uploads() - uploads, 1);
        QCOMPARE(Current(), 2u);
    }

    // Callers that gave up before their turn: nothing of theirs happens.
    void ACallerThatGaveUpGetsNothingDone()
    {
        PrepareLines();
        const int before = Uploads();
        const QString list = ListFile();
        QProcess* blocker = Blocker();
        QProcess* gaveUp = Gdbus("SwitchProfile", {"3"}, 1);
        QDBusConnection left = Client();
        Async(left, "SwitchProfile", {2u});
        QTest::qWait(300);
        QDBusConnection::disconnectFromBus(left.name());
        // At a terminal, where it shows how long it has waited.
        const Run ctl = OnTerminal({"switch", "2", "--apply", "--wait", "2"});
        QCOMPARE(ctl.code, 5);
        QVERIFY2(ctl.out.contains("Waiting for the main program: 1 s of 2") &&
                     ctl.out.contains("it was withdrawn and nothing was changed"),
                 qPrintable(ctl.out));
        const Run g = Collect(gaveUp);
        QVERIFY(g.code != 0);
        QCOMPARE(Collect(blocker).code, 0);
        // Long after: only the blocker uploaded, nothing reached the mouse since, line 1 is
        // still current.
        const qint64 wire = WireSize();
        QTest::qWait(2000);
        QCOMPARE(WireSize(), wire);
        QCOMPARE(Property("Busy").toBool(), false);
        QCOMPARE(Uploads() - before, 1);
        QCOMPARE(Current(), 1u);
        QCOMPARE(ListFile(), list);

        // A job that had started finishes, and brevakctl says so.
        const Run started = Brevakctl({"reset", "--wait", "1"});
        QCOMPARE(started.code, 5);
        QVERIFY2(started.err.contains("had started this job") &&
                     started.err.contains("finishes it by itself"),
                 qPrintable(started.err));
        QVERIFY(QTest::qWaitFor([&] { return Uploads() - before == 2; }, 30000));
        QCOMPARE(Line(1)["pollingRateHz"].toInt(), 500);
    }

    // A switch to a damaged line fails and leaves the previous line current.
    void AFailedSwitchKeepsThePreviousLine()
    {
        PrepareLines();
        const QString list = ListFile();
        const QString record = Data() + "/config2.bin";  // line 3
        QFile f(record);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(100));
        f.close();
        const int before = Uploads();
        const qint64 wire = WireSize();
        QProcess* sw = Gdbus("SwitchProfile", {"3"});
        const Run r = Collect(sw);
        QCOMPARE(WireSize(), wire);
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.contains(kError + "Failed") && r.err.contains("Profile 1 stays current"),
                 qPrintable(r.err));
        QCOMPARE(Current(), 1u);
        QCOMPARE(ListFile(), list);
        QCOMPARE(QFileInfo(record).size(), 100);  // kept for a reset or an import
        // brevakctl's switch without upload keeps the line too.
        const Run ctl = Brevakctl({"switch", "3"});
        QCOMPARE(ctl.code, 4);
        QVERIFY2(ctl.err.contains("Profile 1 stays current"), qPrintable(ctl.err));
        QCOMPARE(Current(), 1u);
        QCOMPARE(ListFile(), list);
        // The next Apply works, on line 1.
        QDBusConnection c = Client();
        QDBusPendingCall apply = Async(c, "Apply");
        QVERIFY(QTest::qWaitFor([&] { return Finished(apply); }, 60000));
        QVERIFY2(!apply.isError(), qPrintable(apply.error().message()));
        QCOMPARE(Uploads() - before, 1);
        QCOMPARE(Property("LastApply").toMap()["profile"].toInt(), 1);
    }

    // Another user's program took the name first; brevakctl sends it nothing.
    void BrevakctlIgnoresAnImpostorOfAnotherUser()
    {
        if (::getuid() != 0)
            QSKIP("needs root to run a program as another user");
        program_->terminate();
        QVERIFY(program_->waitForFinished(20000));
        const QString dir = tmp_->filePath("openbus");
        const QString home = tmp_->filePath("other");
        for (const QString& d : {dir, home, home + "/run", home + "/config"}) {
            QVERIFY(QDir().mkpath(d));
            QVERIFY(::chown(QFile::encodeName(d).constData(), 65534, 65534) == 0);
        }
        QFile::setPermissions(
            tmp_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
        QFile::setPermissions(home + "/run",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile conf(tmp_->filePath("bus.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(
            QStringLiteral("<busconfig><type>session</type><listen>unix:path=%1/bus</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                .arg(dir)
                .toUtf8());
        conf.close();
        QProcess daemon;
        daemon.start("dbus-daemon",
                     {"--config-file=" + conf.fileName(), "--nofork", "--print-address=1"});
        QVERIFY(daemon.waitForReadyRead(10000));
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        address_ = QString::fromUtf8(daemon.readLine()).trimmed();
        QVERIFY(QFile::setPermissions(dir + "/bus", QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ReadOther | QFile::WriteOther));
        QVERIFY(
            StartProgram(home, {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}));
        std::unique_ptr<QProcess> impostor = std::move(program_);
        // Ours runs beside it, without the name.
        program_ = std::make_unique<QProcess>();
        program_->setProcessEnvironment(Env());
        program_->start(Bin("Brevak-10800dpi"), {"--simulate", "--no-waits", "--data-dir", Data()});
        QVERIFY(QTest::qWaitFor(
            [this] { return QFileInfo::exists(tmp_->filePath("run/Brevak-10800dpi.socket")); },
            30000));

        const QString words = "belongs to another user (uid 65534); nothing was sent to it";
        const Run r = Brevakctl({"switch", "2", "--apply"});
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains(words) && r.err.contains("is running"), qPrintable(r.err));
        const Run w = Brevakctl({"watch"});
        QCOMPARE(w.code, 3);
        QVERIFY2(w.err.contains(words), qPrintable(w.err));
        impostor->terminate();
        QVERIFY(impostor->waitForFinished(20000));
        // It heard no call of ours: it traces the refusal of each call of another user.
        const QString trace = QString::fromUtf8(impostor->readAllStandardError());
        QVERIFY2(!trace.contains("D-Bus: refused"), qPrintable(trace));
        QVERIFY2(Brevakctl({"profiles", "--json"}).out.contains("\"current\": 1"),
                 "nothing was switched");
        daemon.kill();
        daemon.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(QueueCallersProcessTest)
#include "QueueCallersProcessTest.moc"
