// The running program's queue with several clients at once: the real program on the virtual
// devices with the protocol's real waits, on a private session bus, driven by D-Bus clients of
// this process, gdbus and brevakctl at the same time; the files, the properties and the wire
// log say what happened.
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "PrivateSessionBus.h"

using brevak::test::PrivateSessionBus;

namespace {

// The well-known bus name, object path and error prefix that clients use. The prefix ends in a
// dot, so a test appends the bare error, as in kError + "QueueFull".
const QString kService = QStringLiteral("org.brevak.Manager1");
const QString kPath = QStringLiteral("/org/brevak/Manager1");
const QString kError = QStringLiteral("org.brevak.Manager1.Error.");

QString Bin(const QString& name)
{
    return QDir(qEnvironmentVariable("BREVAK_BIN_DIR")).filePath(name);
}

// A program run to its end, or one still running in the background.
struct Run {
    // Stays -1 when the process was killed or crashed, so comparing with 0 or with a documented
    // exit code fails for it too.
    int code = -1;
    QString out, err;
};

}  // namespace

// Runs the program afresh for each test on its own bus and temporary folder, then lets several
// clients compete for it. The usual pattern is: PrepareLines gives the three lines different
// rates, Blocker keeps the program busy, further calls pile up behind it, and the test waits for
// their answers before it collects the blocker. What happened is then read from outside, through
// properties, brevakctl's output, the data files and the size of the wire log. Since the calls
// must arrive in a known order while the blocker runs, the order of statements in a test matters.
class JobQueueProcessTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;
    std::unique_ptr<PrivateSessionBus> bus_;
    // Env() and each new connection read this, so it has to be set before anything is started.
    // Case 10 points it at a second bus halfway through.
    QString address_;
    std::unique_ptr<QProcess> program_;
    // Owns what Spawn starts. The raw pointers it hands out stay valid until cleanup() clears the
    // list, even when the vector grows, because only the unique_ptrs move.
    std::vector<std::unique_ptr<QProcess>> clients_;
    // Numbers the connection names. It is not reset between tests, so a name such as "client3" is
    // not used twice in a run.
    int connections_ = 0;

    QString Data() const { return tmp_->filePath("data"); }
    QString WireLog() const { return tmp_->filePath("wire.log"); }
    // Starts from the environment of the test run and redirects what would lead to the user's own
    // session: runtime folder, configuration and bus. The language is set because tests compare
    // English messages, and an inherited trace switch is dropped so that only StartProgram turns
    // tracing on.
    QProcessEnvironment Env() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", tmp_->filePath("run"));
        env.insert("XDG_CONFIG_HOME", tmp_->filePath("config"));
        env.insert("LANG", "en_US.UTF-8");
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        env.remove("BREVAK_TRACE");
        return env;
    }
    // Starts a program without waiting for its end, which lets it run beside other clients. With a
    // prefix, the first word becomes the executable and the program moves into its arguments:
    // {"a", "-b"} runs "a -b program args".
    QProcess* Spawn(const QString& program, const QStringList& args, const QStringList& prefix = {})
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(Env());
        // Not the program's folder: names of files given relative to it must reach it whole.
        p->setWorkingDirectory(tmp_->path());
        if (prefix.isEmpty())
            p->start(program, args);
        else
            p->start(prefix[0], prefix.mid(1) + QStringList{program} + args);
        p->waitForStarted(10000);
        clients_.push_back(std::move(p));
        return clients_.back().get();
    }
    // Waits with the event loop running and kills the process at the limit, which then yields code
    // -1. Calling it again on a finished process returns at once with the same code but empty
    // output, as the first call has read it; cleanup() relies on this.
    static Run Collect(QProcess* p, int timeoutMs = 90000)
    {
        // The program under test lives in another process: this loop only waits.
        if (!QTest::qWaitFor([p] { return p->state() == QProcess::NotRunning; }, timeoutMs)) {
            p->kill();
            p->waitForFinished();
        }
        return {p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                QString::fromUtf8(p->readAllStandardOutput()),
                QString::fromUtf8(p->readAllStandardError())};
    }
    // Puts the test's data folder ahead of the subcommand, so brevakctl works on the same files as
    // the program.
    QStringList Ctl(const QStringList& args) const
    {
        return QStringList{"--data-dir", Data()} + args;
    }
    // Returns only when brevakctl has ended, so consecutive calls cannot overtake each other.
    // Where a test needs it in the background, it uses Spawn, as Blocker does.
    Run Brevakctl(const QStringList& args)
    {
        return Collect(Spawn(Bin("brevakctl"), Ctl(args)));
    }
    // The timeout is in seconds; 0 leaves gdbus its own default. A short one makes a caller that
    // gives up while its job still waits.
    QProcess* Gdbus(const QString& method, const QStringList& args, int timeoutS = 0)
    {
        QStringList call = {"call", "--session", "--dest", kService, "--object-path", kPath};
        if (timeoutS > 0)
            call << "--timeout" << QString::number(timeoutS);
        return Spawn("gdbus", call + QStringList{"--method", "org.brevak.Manager1." + method} + args);
    }
    // A client of this process: its own connection, so it can leave the bus on its own.
    QDBusConnection Client()
    {
        // A new name opens a new connection; a name already in use would return the existing one,
        // and two clients would then share one bus identity.
        return QDBusConnection::connectToBus(address_,
                                             QStringLiteral("client%1").arg(++connections_));
    }
    QDBusPendingCall Async(QDBusConnection& c, const QString& method, const QVariantList& args = {})
    {
        QDBusMessage m =
            QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.brevak.Manager1"),
                                           method);
        // The D-Bus type follows from the variant's C++ type, which is why the tests pass 3u and
        // not 3: SwitchProfile is called with an unsigned number.
        m.setArguments(args);
        // Two minutes, because a queued call is answered only after the upload ahead of it, and
        // the tests themselves stop waiting after 60 seconds.
        return c.asyncCall(m, 120000);
    }
    QVariant Property(const QString& name)
    {
        // Reuses the connection named "reader" when it is open. It therefore stays on its bus
        // until it is disconnected, even if address_ changes.
        QDBusConnection c = QDBusConnection::connectToBus(address_, QStringLiteral("reader"));
        QDBusMessage m = QDBusMessage::createMethodCall(
            kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), "Get");
        m << QStringLiteral("org.brevak.Manager1") << name;
        const QDBusMessage r = c.call(m, QDBus::Block, 10000);
        // Without a value the result is an invalid variant, which the callers read as 0, false or
        // an empty map.
        if (r.arguments().isEmpty())
            return {};
        // Get wraps its value in a variant. A dictionary such as LastApply arrives still
        // marshalled inside it and has to be cast to a map; simple values pass through as they
        // are.
        const QVariant v = r.arguments()[0].value<QDBusVariant>().variant();
        if (v.canConvert<QDBusArgument>())
            return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
        return v;
    }
    uint Current() { return Property("CurrentProfile").toUInt(); }
    // The serial of the last upload. Tests compare it with a value taken earlier, since
    // PrepareLines has already uploaded once or more.
    int Uploads() { return Property("LastApply").toMap().value("serial").toInt(); }
    static bool Finished(const QDBusPendingCall& c) { return c.isFinished(); }
    // Names the line explicitly, so a test can inspect one that is not current. Output that is no
    // JSON gives an empty object, whose numbers read as 0.
    QJsonObject Line(int line)
    {
        const Run r = Brevakctl({"show", "--profile", QString::number(line), "--json"});
        return QJsonDocument::fromJson(r.out.toUtf8()).object()["view"].toObject();
    }
    static int Stage1Dpi(const QJsonObject& view) { return view["dpi"].toArray()[0].toObject()["dpi"].toInt(); }
    // Builds a new QFileInfo each time, because one that is kept may return a cached size.
    qint64 WireSize() const { return QFileInfo(WireLog()).size(); }
    // The whole text of the list, taken before and after a step to show that the step left it
    // alone.
    QString ListFile() const
    {
        QFile f(Data() + "/str.ini");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // An upload that keeps the program busy for seconds (it sends every step), started by
    // brevakctl; returns once it runs.
    QProcess* Blocker()
    {
        QProcess* p = Spawn(Bin("brevakctl"), Ctl({"apply", "--full"}));
        // Waits until the program reports itself busy. Calls made before that could run at once
        // instead of queueing. A timeout only warns, and the test's own checks then decide. The
        // caller collects the process later for its exit code.
        if (!QTest::qWaitFor([this] { return Property("Busy").toBool(); }, 20000))
            qWarning("the blocking upload did not start");
        return p;
    }
    // Polling rates that tell the lines apart, line 1 current, applied.
    void PrepareLines()
    {
        const char* rates[] = {"125", "1000", "250"};  // the factory rate is 500
        for (int line = 3; line >= 1; --line) {
            QCOMPARE(Brevakctl({"switch", QString::number(line)}).code, 0);
            const Run r = Brevakctl({"set", "rate", rates[line - 1]});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        const Run r = Brevakctl({"apply"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(Current(), 1u);
    }
    // With an empty home the program uses the folders that the clients use too. Otherwise it gets
    // its own run, config, data and wire log under home, plus tracing, so that it shares nothing
    // but the bus. True means that the service name is taken, not merely that the process runs.
    bool StartProgram(const QString& home, const QStringList& prefix = {})
    {
        program_ = std::make_unique<QProcess>();
        QProcessEnvironment env = Env();
        if (!home.isEmpty()) {
            env.insert("XDG_RUNTIME_DIR", home + "/run");
            env.insert("XDG_CONFIG_HOME", home + "/config");
            env.insert("BREVAK_TRACE", "1");
        }
        program_->setProcessEnvironment(env);
        const QStringList args = {"--simulate", "--wire-log",
                                  home.isEmpty() ? WireLog() : home + "/wire.log", "--data-dir",
                                  home.isEmpty() ? Data() : home + "/data"};
        if (prefix.isEmpty())
            program_->start(Bin("Brevak-10800dpi"), args);
        else
            program_->start(prefix[0], prefix.mid(1) + QStringList{Bin("Brevak-10800dpi")} + args);
        if (!program_->waitForStarted(10000))
            return false;
        QDBusConnection c = QDBusConnection::connectToBus(address_, QStringLiteral("reader"));
        // A started process has not yet taken its name; a call sent earlier would find no service.
        return QTest::qWaitFor(
            [&c] { return c.interface()->isServiceRegistered(kService).value(); }, 30000);
    }

private slots:
    void init()
    {
        if (QStandardPaths::findExecutable("gdbus").isEmpty())
            QSKIP("gdbus (libglib2.0-bin) is not installed");
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(tmp_->filePath("run")));
        // Owner only, as is expected of a runtime directory.
        QFile::setPermissions(tmp_->filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        bus_ = std::make_unique<PrivateSessionBus>();
        // Must come before StartProgram, which passes the address on through Env().
        address_ = bus_->Address();
        QVERIFY(!address_.isEmpty());
        QVERIFY(StartProgram({}));
    }
    // Takes things down from the outside in: first the clients, then the program they talk to,
    // then this process's connections, the bus, and last the folder they all wrote to. The program
    // gets 20 seconds to leave by itself before it is killed.
    void cleanup()
    {
        for (auto& c : clients_) Collect(c.get());
        clients_.clear();
        if (program_ && program_->state() != QProcess::NotRunning) {
            program_->terminate();
            if (!program_->waitForFinished(20000))
                program_->kill();
            program_->waitForFinished();
        }
        program_.reset();
        // Covers connections of earlier tests and those a test has already closed; for such names
        // this does nothing.
        for (int i = 1; i <= connections_; ++i)
            QDBusConnection::disconnectFromBus(QStringLiteral("client%1").arg(i));
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        bus_.reset();
        tmp_.reset();
    }

    // Case 1: a set while line 2 is current and busy, with another client's switch to 3 waiting.
    void SetLandsOnTheLineCurrentWhenItWasAsked()
    {
        PrepareLines();
        QCOMPARE(Brevakctl({"switch", "2", "--apply"}).code, 0);
        QDBusConnection b = Client();
        QProcess* blocker = Blocker();
        QDBusPendingCall toThree = Async(b, "SwitchProfile", {3u});
        const Run set = Brevakctl({"set", "dpi", "1", "1600", "--json"});
        QVERIFY(QTest::qWaitFor([&] { return Finished(toThree); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);

        QVERIFY2(set.code == 0, qPrintable(set.err));
        const QJsonObject json = QJsonDocument::fromJson(set.out.toUtf8()).object();
        QCOMPARE(json["profile"].toInt(), 2);
        QCOMPARE(json["set"].toString(), QStringLiteral("Stage 1: 1600 DPI"));
        QVERIFY2(!toThree.isError(), qPrintable(toThree.error().message()));
        QCOMPARE(Current(), 3u);
        QCOMPARE(Stage1Dpi(Line(2)), 1600);
        QCOMPARE(Stage1Dpi(Line(3)), 600);
        QCOMPARE(Stage1Dpi(Line(1)), 600);
        QCOMPARE(Line(3)["pollingRateHz"].toInt(), 250);

        // The text output names the line too.
        const Run text = Brevakctl({"set", "dpi", "2", "1800"});
        QCOMPARE(text.out, QStringLiteral("Stage 2: 1800 DPI (profile 3)\n"));
    }

    // Case 2: Reset and Apply act on the line that was current when they were called.
    void ResetAndApplyActOnTheirBoundLine()
    {
        PrepareLines();
        QDBusConnection a = Client();
        QProcess* blocker = Blocker();  // line 1 is current and stays so while it runs
        QDBusPendingCall toThree = Async(a, "SwitchProfile", {3u});
        const Run reset = Brevakctl({"reset", "--json"});
        QVERIFY(QTest::qWaitFor([&] { return Finished(toThree); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);

        QVERIFY2(reset.code == 0, qPrintable(reset.err));
        QCOMPARE(QJsonDocument::fromJson(reset.out.toUtf8()).object()["profile"].toInt(), 1);
        QCOMPARE(Property("LastApply").toMap()["profile"].toInt(), 1);
        QVERIFY(!toThree.isError());
        // Line 3 keeps its settings; line 1 has the factory rate again and is current.
        QCOMPARE(Line(3)["pollingRateHz"].toInt(), 250);
        QCOMPARE(Line(1)["pollingRateHz"].toInt(), 500);
        QCOMPARE(Current(), 1u);

        // Apply the same way: asked on line 2 with a switch to 3 ahead of it.
        QCOMPARE(Brevakctl({"switch", "2", "--apply"}).code, 0);
        blocker = Blocker();
        toThree = Async(a, "SwitchProfile", {3u});
        QDBusConnection c = Client();
        QDBusPendingCall apply = Async(c, "Apply");
        QVERIFY(QTest::qWaitFor([&] { return Finished(toThree) && Finished(apply); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);
        QVERIFY2(!apply.isError(), qPrintable(apply.error().message()));
        QCOMPARE(Property("LastApply").toMap()["profile"].toInt(), 2);
        QCOMPARE(Current(), 2u);
    }

    // Case 3: twenty queued switches and a brevakctl switch make one upload; the bound holds.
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
        // The newest switch, and from another client: it replaces what still waits, whoever asked
        // for it.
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
        // Unlike switches, reloads are not merged, so each one takes a place. With the blocker
        // running and not counted, 8 of the 11 wait and 3 are refused.
        for (int i = 0; i < 11; ++i) reloads.push_back(Async(hotkey, "Reload"));
        QVERIFY(QTest::qWaitFor(
            [&] { return std::all_of(reloads.begin(), reloads.end(), Finished); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);
        int full = 0, done = 0;
        // Counts outcomes without assuming which calls were refused. A call that succeeded has an
        // empty error name and so adds only to done.
        for (const QDBusPendingCall& c : reloads) {
            done += c.isError() ? 0 : 1;
            full += c.error().name() == kError + "QueueFull" ? 1 : 0;
        }
        QCOMPARE(done, 8);
        QCOMPARE(full, 3);
    }

    // Case 4: callers that gave up before their turn: nothing of theirs happens.
    void ACallerThatGaveUpGetsNothingDone()
    {
        PrepareLines();
        const int before = Uploads();
        const QString list = ListFile();
        QProcess* blocker = Blocker();
        // Gives up after one second, while the blocker still runs. The blocker has to outlast this
        // and the two-second wait below, or the jobs would start.
        QProcess* gaveUp = Gdbus("SwitchProfile", {"3"}, 1);
        QDBusConnection left = Client();
        Async(left, "SwitchProfile", {2u});
        // Gives the call time to reach the queue. Its sender then leaves the bus, which must
        // withdraw the waiting job.
        QTest::qWait(300);
        QDBusConnection::disconnectFromBus(left.name());
        const Run ctl = Brevakctl({"switch", "2", "--apply", "--wait", "2"});
        QCOMPARE(ctl.code, 5);
        QVERIFY2(ctl.err.contains("it was withdrawn and nothing was changed"), qPrintable(ctl.err));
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
        // The blocker's upload plus the reset's, which goes on without its caller.
        QVERIFY(QTest::qWaitFor([&] { return Uploads() - before == 2; }, 30000));
        QCOMPARE(Line(1)["pollingRateHz"].toInt(), 500);
    }

    // Case 5: a switch to a damaged line fails and leaves the previous line current.
    void AFailedSwitchKeepsThePreviousLine()
    {
        PrepareLines();
        const QString list = ListFile();
        const QString record = Data() + "/config2.bin";  // line 3
        QFile f(record);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Cuts the record short, so that it can no longer be read as a complete one.
        QVERIFY(f.resize(100));
        f.close();
        const int before = Uploads();
        const qint64 wire = WireSize();
        // gdbus prints the error's name and message to its error output, where both can be checked
        // together.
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
        // Just the Apply: the two failed switches before it uploaded nothing.
        QCOMPARE(Uploads() - before, 1);
        QCOMPARE(Property("LastApply").toMap()["profile"].toInt(), 1);
    }

    // brevakctl's import and apps go through the queue as one job each, bound like set.
    void ImportAndAppsAreJobsOfTheQueue()
    {
        PrepareLines();
        QCOMPARE(Brevakctl({"switch", "3"}).code, 0);
        QCOMPARE(Brevakctl({"export", "third"}).code, 0);
        QCOMPARE(Brevakctl({"switch", "1", "--apply"}).code, 0);
        QDBusConnection a = Client();
        QProcess* blocker = Blocker();
        QDBusPendingCall toTwo = Async(a, "SwitchProfile", {2u});
        const Run import = Brevakctl({"import", "third.bin", "--json"});
        const Run apps = Brevakctl({"apps", "set", "xterm", "3", "--json"});
        QVERIFY(QTest::qWaitFor([&] { return Finished(toTwo); }, 60000));
        QCOMPARE(Collect(blocker).code, 0);

        QVERIFY2(import.code == 0, qPrintable(import.err));
        QCOMPARE(QJsonDocument::fromJson(import.out.toUtf8()).object()["profile"].toInt(), 1);
        QCOMPARE(Line(1)["pollingRateHz"].toInt(), 250);
        QCOMPARE(Line(2)["pollingRateHz"].toInt(), 1000);
        QCOMPARE(Current(), 2u);
        QVERIFY2(apps.code == 0, qPrintable(apps.err));
        const QJsonArray rules = QJsonDocument::fromJson(apps.out.toUtf8()).object()["rules"].toArray();
        QCOMPARE(rules.size(), 1);
        QCOMPARE(rules[0].toObject()["app"].toString(), QStringLiteral("xterm"));
        QFile ini(Data() + "/apps.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("xterm"));
    }

    // Case 10: another user's program took the name first; brevakctl sends it nothing.
    void BrevakctlIgnoresAnImpostorOfAnotherUser()
    {
        if (::getuid() != 0)
            QSKIP("needs root to run a program as another user");
        // Frees the service name; the other user's program must be the first to take it on the new
        // bus.
        program_->terminate();
        QVERIFY(program_->waitForFinished(20000));
        const QString dir = tmp_->filePath("openbus");
        const QString home = tmp_->filePath("other");
        // Each parent comes before its subfolders, and each folder is handed to uid 65534, which
        // has to write there.
        for (const QString& d : {dir, home, home + "/run", home + "/config"}) {
            QVERIFY(QDir().mkpath(d));
            QVERIFY(::chown(QFile::encodeName(d).constData(), 65534, 65534) == 0);
        }
        // Others may pass through the temporary folder but not list it, enough for the other user
        // to reach its own folders below.
        QFile::setPermissions(tmp_->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ExeOwner | QFile::ExeOther);
        QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner);
        QFile conf(tmp_->filePath("bus.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // A session bus normally admits only the user who started it. This policy lets any user
        // connect and own names, so both users can meet on one bus.
        conf.write(QStringLiteral(
                       "<busconfig><type>session</type><listen>unix:path=%1/bus</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                       .arg(dir)
                       .toUtf8());
        conf.close();
        QProcess daemon;
        daemon.start("dbus-daemon",
                     {"--config-file=" + conf.fileName(), "--nofork", "--print-address=1"});
        // The daemon prints its address once it listens; the first line of its output is that
        // address.
        QVERIFY(daemon.waitForReadyRead(10000));
        // Otherwise StartProgram would get the old "reader" back and look for the name on the
        // first bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        address_ = QString::fromUtf8(daemon.readLine()).trimmed();
        // Connecting to a Unix socket needs write permission on it, which the other user lacks
        // until now.
        QVERIFY(QFile::setPermissions(dir + "/bus", QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ReadOther | QFile::WriteOther));
        // setpriv drops to the other user and then becomes the program itself, so terminate()
        // further down reaches the program. Returning true also means that it holds the name
        // before ours starts.
        QVERIFY(StartProgram(home, {"setpriv", "--reuid=65534", "--regid=65534",
                                    "--clear-groups"}));
        // Moved out so that program_ can hold our own instance, which cleanup() ends. This test
        // has to stop the impostor itself.
        std::unique_ptr<QProcess> impostor = std::move(program_);
        // Ours runs beside it, without the name.
        program_ = std::make_unique<QProcess>();
        program_->setProcessEnvironment(Env());
        program_->start(Bin("Brevak-10800dpi"), {"--simulate", "--no-waits", "--data-dir", Data()});
        // Waits for the socket, because the bus name belongs to the other program and cannot show
        // that ours is ready.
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
        // Ended before its trace is read, so that the text is complete.
        impostor->terminate();
        QVERIFY(impostor->waitForFinished(20000));
        // It heard no call of ours: it traces the refusal of each call of another user.
        const QString trace = QString::fromUtf8(impostor->readAllStandardError());
        QVERIFY2(!trace.contains("D-Bus: refused"), qPrintable(trace));
        // This test never switched a line, so the first is still current in our data folder.
        QVERIFY2(Brevakctl({"profiles", "--json"}).out.contains("\"current\": 1"),
                 "nothing was switched");
        daemon.kill();
        daemon.waitForFinished();
    }
};

// An event loop without a GUI is enough: the windows, if there are any, belong to the program's
// own process.
QTEST_GUILESS_MAIN(JobQueueProcessTest)
#include "JobQueueProcessTest.moc"
