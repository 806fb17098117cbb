// The real main program on the virtual devices, seen from outside on a private session bus:
// gdbus reads and calls its service, brevakctl goes through it and watches it, a caller of
// another user is refused, and without a bus everything works as before.
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "PrivateSessionBus.h"

using brevak::test::PrivateSessionBus;

namespace {

// The address part shared by the gdbus calls to the service. It follows the subcommand and
// --session; the method or property comes after it.
const QStringList kTarget = {"--dest", "org.brevak.Manager1", "--object-path",
                             "/org/brevak/Manager1"};

}  // namespace

// The program under test is a separate process, so what these tests know of it comes from the bus,
// from the output of brevakctl and from the wire log. A test sets address_ first and then calls
// StartProgram, since the address is read when a process is started.
class ManagerBusProcessTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;
    // The bus that child processes get. Empty means that they get none, and StartProgram then
    // waits for a different sign of readiness.
    QString address_;
    // Null while no program is held; EndProgram deletes it and sets it back.
    QProcess* program_ = nullptr;

    // The environment for the program and its callers alike. The runtime and configuration folders
    // point into the temporary folder, which keeps a running instance and the settings of the real
    // user out of the test. The language is set because the tests look for English texts.
    QProcessEnvironment Env() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", tmp_->filePath("run"));
        env.insert("XDG_CONFIG_HOME", tmp_->filePath("config"));
        env.insert("LANG", "en_US.UTF-8");
        env.remove("BREVAK_TRACE");
        // Leaving the inherited variable in place would connect the children to the desktop's own
        // bus, so it is taken out rather than left alone.
        if (address_.isEmpty())
            env.remove("DBUS_SESSION_BUS_ADDRESS");
        else
            env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        return env;
    }
    QString WireLog() const { return tmp_->filePath("wire.log"); }
    // Counts the feature writes to the mouse logged after a byte offset. With WireSize taken as
    // 500 before a call, only what was appended from byte 500 on is counted. A log that cannot be
    // opened counts as 0.
    int Uploads(qsizetype from) const
    {
        QFile f(WireLog());
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return static_cast<int>(f.readAll().mid(from).count("dev=10800 op=set_feature"));
    }
    // Taken before an action and handed to Uploads after it. A log that does not exist yet has
    // size 0, so counting then starts at its beginning.
    qsizetype WireSize() const { return QFileInfo(WireLog()).size(); }

    // Runs a program to its end: exit code, standard output and error.
    struct Run {
        // Stays -1 for a process that did not end by itself, which no expected exit code equals.
        int code = -1;
        QString out, err;
    };
    // Blocks until the process ends, for 60 seconds at most. That is fine here because the service
    // answers from another process. A prefix wraps the command: {"setpriv", "--reuid=65534"} with
    // gdbus runs setpriv, which then runs gdbus with its arguments.
    Run Exec(const QString& program, const QStringList& args,
             const QStringList& prefix = {}) const
    {
        QProcess p;
        p.setProcessEnvironment(Env());
        if (prefix.isEmpty())
            p.start(program, args);
        else
            p.start(prefix[0], prefix.mid(1) + QStringList{program} + args);
        if (!p.waitForFinished(60000)) {
            // After a kill the process still has to be waited for, so that its exit status is
            // known when the result is put together.
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // The programs are taken from the folder named by BREVAK_BIN_DIR, which must be set by whoever
    // runs the test.
    static QString Bin(const QString& name)
    {
        return QDir(qEnvironmentVariable("BREVAK_BIN_DIR")).filePath(name);
    }
    // Uses the data folder the program was started with, so both work on the same profile list.
    Run Ctl(const QStringList& args) const
    {
        return Exec(Bin("brevakctl"), QStringList{"--data-dir", tmp_->filePath("data")} + args);
    }
    Run Gdbus(const QStringList& args, const QStringList& prefix = {}) const
    {
        return Exec(QStringLiteral("gdbus"), args, prefix);
    }
    // The value comes back in gdbus's own notation, for example "(<uint32 2>,)" and a line end,
    // which is why callers trim it.
    Run Property(const QString& name) const
    {
        return Gdbus(QStringList{"call", "--session"} + kTarget +
                     QStringList{"--method", "org.freedesktop.DBus.Properties.Get",
                                 "org.brevak.Manager1", name});
    }

    // Returns true once the program can be used, not just once its process exists. Without a bus
    // the sign is its socket in the runtime folder, with a bus the ownership of the service name.
    bool StartProgram()
    {
        program_ = new QProcess(this);
        program_->setProcessEnvironment(Env());
        program_->start(Bin("Brevak-10800dpi"),
                        {"--simulate", "--no-waits", "--wire-log", WireLog(), "--data-dir",
                         tmp_->filePath("data")});
        if (!program_->waitForStarted(10000))
            return false;
        if (address_.isEmpty())
            return QTest::qWaitFor(
                [this] { return QFileInfo::exists(tmp_->filePath("run/Brevak-10800dpi.socket")); },
                20000);
        // The name is taken once start-up is done.
        return QTest::qWaitFor(
            [this] {
                // Asks the bus itself whether the name is taken, so the question gets a proper
                // answer even while the service is not there yet.
                return Gdbus({"call", "--session", "--dest", "org.freedesktop.DBus",
                              "--object-path", "/org/freedesktop/DBus", "--method",
                              "org.freedesktop.DBus.NameHasOwner", "org.brevak.Manager1"})
                    .out.contains("true");
            },
            30000);
    }
    // Asks the program to quit, and kills it only if it has not ended after 20 seconds. Calling it
    // again is harmless, as the null pointer returns early: one test ends the program itself and
    // cleanup calls this once more.
    void EndProgram()
    {
        if (!program_)
            return;
        if (program_->state() != QProcess::NotRunning) {
            Ctl({"quit"});
            if (!program_->waitForFinished(20000))
                program_->kill();
            program_->waitForFinished();
        }
        delete program_;
        program_ = nullptr;
    }

private slots:
    // Replaces the folder of the test before, whose program cleanup has already ended. The runtime
    // folder is open to its owner alone, as XDG_RUNTIME_DIR is required to be.
    void init()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(tmp_->filePath("run")));
        QFile::setPermissions(tmp_->filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (QStandardPaths::findExecutable("gdbus").isEmpty())
            QSKIP("gdbus (libglib2.0-bin) is not installed");
    }
    void cleanup()
    {
        // Comes before the address is cleared, because brevakctl needs it in its environment to
        // reach the program.
        EndProgram();
        address_.clear();
    }

    // Looks at the service with a foreign tool, so names, types and error names are checked as
    // other programs see them and not through shared constants.
    void GdbusSeesTheInterfaceAndCallsIt()
    {
        PrivateSessionBus bus;
        address_ = bus.Address();
        QVERIFY(!address_.isEmpty());
        QVERIFY(StartProgram());

        Run r = Gdbus(QStringList{"introspect", "--session"} + kTarget);
        QCOMPARE(r.code, 0);
        // The texts follow gdbus's layout, including the two spaces it puts after "in" to line up
        // arguments.
        for (const char* part : {"interface org.brevak.Manager1", "SwitchProfile(in  u line)",
                                 "DpiStageChanged(s variant,", "readonly b UnappliedChanges"})
            QVERIFY2(r.out.contains(QLatin1String(part)), part);

        r = Gdbus(QStringList{"call", "--session"} + kTarget +
                  QStringList{"--method", "org.freedesktop.DBus.Properties.GetAll",
                              "org.brevak.Manager1"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("'CurrentProfile': <uint32 1>"), qPrintable(r.out));
        QVERIFY2(r.out.contains("'Devices': <['10800', 'pad']>"), qPrintable(r.out));
        QVERIFY2(r.out.contains("'Busy': <false>"), qPrintable(r.out));

        r = Gdbus(QStringList{"call", "--session"} + kTarget +
                  QStringList{"--method", "org.brevak.Manager1.SwitchProfile", "9"});
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.contains("org.brevak.Manager1.Error.InvalidArgs"), qPrintable(r.err));

        const qsizetype before = WireSize();
        r = Gdbus(QStringList{"call", "--session"} + kTarget +
                  QStringList{"--method", "org.brevak.Manager1.SwitchProfile", "2"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(Property("CurrentProfile").out.trimmed(), QStringLiteral("(<uint32 2>,)"));
        // The log is read right after the reply: the call answers when the upload is over, so no
        // waiting is needed.
        QVERIFY(Uploads(before) > 0);
    }

    // Shows that brevakctl hands its work to the running program, and that watch reports changes
    // whoever made them.
    void CtlGoesThroughTheProgramAndWatchesIt()
    {
        PrivateSessionBus bus;
        address_ = bus.Address();
        QVERIFY(StartProgram());

        qsizetype before = WireSize();
        Run r = Ctl({"switch", "3", "--apply"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("Profile 3 (") && r.out.contains("Applied to 10800, pad"),
                 qPrintable(r.out));
        QCOMPARE(Property("CurrentProfile").out.trimmed(), QStringLiteral("(<uint32 3>,)"));
        QVERIFY(Uploads(before) > 0);

        // Started after the first switch, so its opening line must already tell profile 3 and not
        // the profile the program started with.
        QProcess watch;
        watch.setProcessEnvironment(Env());
        watch.start(Bin("brevakctl"), {"watch", "--json"});
        QVERIFY(watch.waitForReadyRead(20000));
        const QJsonObject state =
            QJsonDocument::fromJson(watch.readLine()).object();
        QCOMPARE(state["type"].toString(), QStringLiteral("state"));
        QCOMPARE(state["profile"].toInt(), 3);

        // The DPI line, timed from the moment the sim command starts.
        QElapsedTimer clock;
        clock.start();
        QProcess press;
        press.setProcessEnvironment(Env());
        // Runs beside watch instead of through Ctl, which would block until the command ends and
        // spoil the measured time.
        press.start(Bin("brevakctl"), {"sim", "dpi", "3"});
        QVERIFY(QTest::qWaitFor([&watch] { return watch.canReadLine(); }, 10000));
        const qint64 ms = clock.elapsed();
        QVERIFY(press.waitForFinished(10000));
        QCOMPARE(press.exitCode(), 0);
        const QJsonObject dpi = QJsonDocument::fromJson(watch.readLine()).object();
        QCOMPARE(dpi["type"].toString(), QStringLiteral("dpi"));
        QCOMPARE(dpi["variant"].toString(), QStringLiteral("10800"));
        QCOMPARE(dpi["stage"].toInt(), 3);
        QVERIFY(dpi["dpi"].toInt() > 0);
        qInfo("watch printed the DPI line %lld ms after brevakctl sim dpi 3 started", ms);
        QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));  // a generous bound: timing is in bench/

        // A switch from elsewhere shows as a profile line, its upload as an apply line.
        QVERIFY(Ctl({"switch", "1", "--apply"}).code == 0);
        QVERIFY(QTest::qWaitFor([&watch] { return watch.canReadLine(); }, 10000));
        QStringList types;
        // Collects lines until both types have been seen, whatever their order and whatever other
        // lines lie between them.
        QVERIFY(QTest::qWaitFor(
            [&] {
                while (watch.canReadLine())
                    types << QJsonDocument::fromJson(watch.readLine()).object()["type"].toString();
                return types.contains("profile") && types.contains("apply");
            },
            10000));

        // The program ends: so does watch, with 3.
        EndProgram();
        QVERIFY(watch.waitForFinished(10000));
        QCOMPARE(watch.exitCode(), 3);
        // Without a running program watch ends with 3 straight away, the same code it gives when
        // the program goes away under it.
        QCOMPARE(Ctl({"watch"}).code, 3);
    }

    // With no bus brevakctl cannot hand the switch over, and it does not change the files behind
    // the running program's back either: it refuses with 5. For watch, the missing bus gives 3.
    void WithoutASessionBusEverythingIsAsBefore()
    {
        address_.clear();
        QVERIFY(StartProgram());
        const Run r = Ctl({"switch", "2"});
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains("is running"), qPrintable(r.err));
        const Run w = Ctl({"watch"});
        QCOMPARE(w.code, 3);
        QVERIFY2(w.err.contains("no session bus"), qPrintable(w.err));
    }

    void AnotherUserIsRefused()
    {
        // Changing to another user id with setpriv needs root.
        if (::getuid() != 0)
            QSKIP("needs root to call as another user; ManagerServiceTest covers the refusal "
                  "with a stand-in uid");
        // A bus that lets every user in, so that the service's own check is what refuses.
        const QString dir = tmp_->filePath("openbus");
        QVERIFY(QDir().mkpath(dir));
        // A temporary folder is closed to other users. Search permission on it and on the folder
        // inside lets the other user reach the bus socket; without it the call would fail before
        // the service could refuse it.
        QFile::setPermissions(tmp_->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ExeOwner | QFile::ExeOther);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ExeOther | QFile::ReadOther);
        QFile conf(dir + "/bus.conf");
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral(
                       "<busconfig><type>session</type><listen>unix:path=%1/bus</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                       "<allow own=\"*\"/></policy></busconfig>")
                       .arg(dir)
                       .toUtf8());
        conf.close();
        QProcess daemon;
        // --nofork keeps the daemon as this process's own child so that it can be ended below, and
        // the address printed to standard output is its first line.
        daemon.start("dbus-daemon", {"--config-file=" + conf.fileName(), "--nofork",
                                     "--print-address=1"});
        QVERIFY(daemon.waitForReadyRead(10000));
        address_ = QString::fromUtf8(daemon.readLine()).trimmed();
        QVERIFY(StartProgram());

        const QStringList nobody = {"setpriv", "--reuid=65534", "--regid=65534",
                                    "--clear-groups"};
        const qsizetype before = WireSize();
        // Both a method call and a property read are tried, since a check on methods alone would
        // still give the profile names away.
        for (const QStringList& call :
             {QStringList{"--method", "org.brevak.Manager1.Apply"},
              QStringList{"--method", "org.freedesktop.DBus.Properties.Get",
                          "org.brevak.Manager1", "Profiles"}}) {
            const Run r = Gdbus(QStringList{"call", "--session"} + kTarget + call, nobody);
            QVERIFY(r.code != 0);
            QVERIFY2(r.err.contains("AccessDenied"), qPrintable(r.err));
        }
        QCOMPARE(Uploads(before), 0);
        // The same calls from this user are served.
        QCOMPARE(Property("Profiles").code, 0);
        // The program goes first, while the bus it is connected to still runs.
        EndProgram();
        daemon.kill();
        daemon.waitForFinished();
    }
};

// Needs no display for the test process itself: it has no widgets and uses the event loop just for
// waiting.
QTEST_GUILESS_MAIN(ManagerBusProcessTest)
#include "ManagerBusProcessTest.moc"
