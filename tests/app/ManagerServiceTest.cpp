// The session service org.brevak.Manager1 over the real window and the virtual devices, on a
// private bus: every property, method, signal and error, a caller of another user, and
// brevakctl carried out through it.
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "PrivateSessionBus.h"
#include "WindowSupport.h"
#include "app/ManagerService.h"
#include "platform/qt/ManagerBus.h"
#include "sim/SimDevices.h"

using namespace brevak;
using namespace brevak::test;

namespace {

// These four strings address the service in the calls below. They are built once here from the
// program's own constants, so the test follows if a name changes there.
const QString kService = QString::fromLatin1(kManagerService);
const QString kPath = QString::fromLatin1(kManagerPath);
const QString kInterface = QString::fromLatin1(kManagerInterface);
// Tests join this prefix directly with a short error name, as in kError + "Busy". Nothing is put
// between the two.
const QString kError = QString::fromLatin1(kManagerErrorPrefix);

// QtDBus hands over a container nested in a variant as a QDBusArgument that still has to be read
// out. A map becomes a QVariantMap and any other container is read as a string list, so a property
// of another container type would need its own branch here. Simple values pass through unchanged.
QVariant Plain(const QVariant& v)
{
    if (v.canConvert<QDBusArgument>()) {
        const QDBusArgument a = v.value<QDBusArgument>();
        if (a.currentType() == QDBusArgument::MapType)
            return qdbus_cast<QVariantMap>(a);
        return qdbus_cast<QStringList>(a);
    }
    return v;
}

}  // namespace

// Every signal of the service as it arrived at a client.
class SignalLog : public QObject {
    Q_OBJECT
public:
    // Signals of different names share this list in the order they arrived. It is not cleared
    // during a test; init() makes a new log for each one.
    QList<QDBusMessage> messages;
    // Returns one argument list for each signal with this member name, oldest first. The result is
    // empty when none has arrived, so check or wait for the size before indexing it.
    QList<QVariantList> Of(const QString& member) const
    {
        QList<QVariantList> out;
        for (const QDBusMessage& m : messages)
            if (m.member() == member)
                out << m.arguments();
        return out;
    }
public slots:
    // Taking the whole message lets this one slot receive signals with different argument types.
    void On(const QDBusMessage& m) { messages << m; }
};

// Runs the service and its client in one thread over a private bus. init() builds a new window,
// service, client connection and signal log for each test or data row, and cleanup() takes them
// down, so no case depends on another. Tests act through Call(), Get() or Ctl(), then compare the
// replies with the window's state, the profile list file, the simulated devices' wire log and the
// logged signals. Profile numbers count from 1 on the bus and on brevakctl's command line, but
// from 0 inside the program.
class ManagerServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<WindowFixture> f_;
    // Built from references to the window and services owned by f_, so it must be destroyed before
    // f_.
    std::unique_ptr<ManagerService> service_;
    std::unique_ptr<QDBusConnection> client_;
    std::unique_ptr<SignalLog> log_;
    // Numbers the connection names. Qt keeps connections by name for the whole process and returns
    // the existing one when a name is reused, so each test needs new names.
    int round_ = 0;

    // Sends one method call and returns the reply or the error message. The QVariant types decide
    // the D-Bus signature: 2u travels as an unsigned integer and "2" as a string, which the
    // InvalidArgs rows rely on.
    QDBusMessage Call(const QString& method, const QVariantList& args = {},
                      const QString& interface = kInterface)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, interface, method);
        m.setArguments(args);
        // The service lives in this thread: the wait runs the event loop.
        return client_->call(m, QDBus::BlockWithGui, 60000);
    }
    // Reads one property through the standard Properties interface and unwraps the variant around
    // it. A failed read gives an invalid QVariant, which then compares as 0, false or empty
    // instead of stopping the test here.
    QVariant Get(const QString& name)
    {
        const QDBusMessage r =
            Call("Get", {kInterface, name}, QStringLiteral("org.freedesktop.DBus.Properties"));
        return r.arguments().isEmpty() ? QVariant()
                                       : Plain(r.arguments()[0].value<QDBusVariant>().variant());
    }
    // Looks the key up in the Profile group of the list file, so "Item0" reads Profile/Item0. This
    // checks what was saved, not what the window holds in memory.
    QString IniValue(const QString& key)
    {
        QSettings ini(f_->dir.filePath("data/str.ini"), QSettings::IniFormat);
        return ini.value("Profile/" + key).toString();
    }
    QByteArray ListFile() const { return ReadFile(f_->dir.filePath("data/str.ini")); }
    // A file that cannot be opened reads as empty, the same as an empty file.
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Counts the set_feature lines for the 10800 mouse logged after byte offset from. Take the
    // offset with WireLog().size() just before the action under test; the result is then that
    // action's uploads alone.
    int Uploads10800(qsizetype from) const
    {
        int n = 0;
        for (const QByteArray& line : f_->WireLog().mid(from).split('\n'))
            if (line.contains("dev=10800 op=set_feature"))
                ++n;
        return n;
    }

    // brevakctl with the test's bus and data folder; the event loop runs while it works.
    struct Run {
        // Stays -1 unless the process ended normally, so a crash cannot be mistaken for an exit
        // code.
        int code = -1;
        QByteArray out, err;
    };
    // Starts brevakctl and collects its exit code and both output streams. The wait must keep the
    // event loop turning, because the service that answers brevakctl lives in this thread; a plain
    // waitForFinished() would leave its calls unanswered until the timeout.
    Run Ctl(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
        env.insert("XDG_RUNTIME_DIR", f_->dir.filePath("run"));
        // The tests search brevakctl's output for English phrases, so the language is fixed
        // whatever the system uses.
        env.insert("LANG", "en_US.UTF-8");
        env.remove("BREVAK_TRACE");
        p.setProcessEnvironment(env);
        p.start(QDir(qEnvironmentVariable("BREVAK_BIN_DIR")).filePath("brevakctl"),
                QStringList{"--data-dir", f_->dir.filePath("data")} + args);
        if (!QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 60000)) {
            // A run that exceeds the minute is killed, which counts as a crash exit and gives code
            // -1.
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput(), p.readAllStandardError()};
    }

private slots:
    // One bus serves the whole run. Skipping here skips every test of the class, since none can
    // work without it.
    void initTestCase()
    {
        bus_ = std::make_unique<PrivateSessionBus>();
        if (bus_->Address().isEmpty())
            QSKIP("dbus-run-session is not installed");
    }

    // The order matters: the window and services exist before the service that refers to them, the
    // service is registered before the client uses it, and the client subscribes before the test
    // body acts, so no signal of the test is missed.
    void init()
    {
        f_ = std::make_unique<WindowFixture>();
        f_->Create(true, false, true);
        QVERIFY(QDir().mkpath(f_->dir.filePath("run")));
        // A runtime directory is expected to be accessible to its owner only. Ctl() passes this
        // one to brevakctl as XDG_RUNTIME_DIR.
        QFile::setPermissions(f_->dir.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ++round_;
        QDBusConnection server =
            QDBusConnection::connectToBus(bus_->Address(), QStringLiteral("service%1").arg(round_));
        service_ = std::make_unique<ManagerService>(*f_->window, *f_->services);
        QString why;
        QVERIFY2(service_->Register(server, why), qPrintable(why));
        // The client gets a connection of its own, so calls and signals really cross the bus
        // between two separate peers.
        client_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus_->Address(), QStringLiteral("client%1").arg(round_)));
        QVERIFY(client_->isConnected());
        log_ = std::make_unique<SignalLog>();
        for (const char* s : {"DpiStageChanged", "ProfileSwitched", "ApplyFinished"})
            QVERIFY(client_->connect(kService, kPath, kInterface, QString::fromLatin1(s),
                                     log_.get(), SLOT(On(QDBusMessage))));
        // PropertiesChanged belongs to the standard Properties interface, not the service's own.
        // Its arguments are the interface name, the map of changed values and the list of
        // invalidated names, which is why tests read index 1.
        QVERIFY(client_->connect(kService, kPath, "org.freedesktop.DBus.Properties",
                                 "PropertiesChanged", log_.get(), SLOT(On(QDBusMessage))));
    }

    // Goes in reverse of init(): the service ends while its window and connection still exist.
    // Resetting a QDBusConnection object does not close a named connection, so both are also
    // disconnected by name.
    void cleanup()
    {
        const QString server = QStringLiteral("service%1").arg(round_);
        service_.reset();
        QDBusConnection::disconnectFromBus(server);
        client_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client%1").arg(round_));
        log_.reset();
        f_.reset();
    }

    void PropertiesHaveTheirTypesAndValues()
    {
        const QDBusMessage all =
            Call("GetAll", {kInterface}, QStringLiteral("org.freedesktop.DBus.Properties"));
        QCOMPARE(all.type(), QDBusMessage::ReplyMessage);
        const QVariantMap p = qdbus_cast<QVariantMap>(all.arguments()[0].value<QDBusArgument>());
        // QVariantMap sorts its keys, so the expected names are in alphabetical order. The
        // comparison is exact: adding or removing a property means changing this list.
        QCOMPARE(p.keys(), (QStringList{"Busy", "CurrentProfile", "DataFolder", "Devices",
                                        "DpiStage", "FocusBackend", "LastApply", "Profiles",
                                        "UnappliedChanges", "Version"}));
        // toUInt() would also accept a signed integer or a numeric string, so the type itself is
        // checked; clients see it in the D-Bus signature.
        QCOMPARE(p["CurrentProfile"].metaType().id(), QMetaType::UInt);
        QCOMPARE(p["CurrentProfile"].toUInt(), 1u);
        QCOMPARE(p["DpiStage"].toUInt(), 0u);
        QCOMPARE(p["Busy"].metaType().id(), QMetaType::Bool);
        QCOMPARE(p["Busy"].toBool(), false);
        QCOMPARE(p["UnappliedChanges"].toBool(), false);
        QCOMPARE(Get("Devices").toStringList(), (QStringList{"10800", "pad"}));
        QCOMPARE(Get("Profiles").toStringList().value(0), IniValue("Item0"));
        QCOMPARE(Get("DataFolder").toString(),
                 QString::fromStdString(f_->services->DataFolder()));
        QVERIFY(!Get("Version").toString().isEmpty());

        const QDBusMessage unknown =
            Call("Get", {kInterface, "Nope"}, QStringLiteral("org.freedesktop.DBus.Properties"));
        QCOMPARE(unknown.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"));
        // Set takes its value as a variant, so the number is wrapped in QDBusVariant. Without that
        // the call would have the wrong signature and would not test the read-only refusal.
        const QDBusMessage set =
            Call("Set", {kInterface, "DpiStage", QVariant::fromValue(QDBusVariant(2u))},
                 QStringLiteral("org.freedesktop.DBus.Properties"));
        QCOMPARE(set.errorName(), QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"));

        const QDBusMessage xml =
            Call("Introspect", {}, QStringLiteral("org.freedesktop.DBus.Introspectable"));
        const QString text = xml.arguments().value(0).toString();
        for (const char* part : {"<interface name=\"org.brevak.Manager1\">", "SwitchProfile",
                                 "DpiStageChanged", "UnappliedChanges", "ApplyFinished"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
    }

    // Each row names a method, its arguments and the error expected; an empty error means success,
    // because a normal reply has no error name. Rows do not affect each other, as init() runs
    // before each.
    void MethodTable_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("error");
        const QString invalid = kError + "InvalidArgs";
        QTest::newRow("switch to line 0") << "SwitchProfile" << QVariantList{0u} << invalid;
        QTest::newRow("switch to line 7") << "SwitchProfile" << QVariantList{7u} << invalid;
        QTest::newRow("switch with a text") << "SwitchProfile" << QVariantList{"2"} << invalid;
        QTest::newRow("apply with an argument") << "Apply" << QVariantList{1u} << invalid;
        QTest::newRow("unknown method")
            << "Nope" << QVariantList{} << "org.freedesktop.DBus.Error.UnknownMethod";
        QTest::newRow("apply") << "Apply" << QVariantList{} << "";
        QTest::newRow("reset") << "Reset" << QVariantList{} << "";
        QTest::newRow("reload") << "Reload" << QVariantList{} << "";
        QTest::newRow("show window") << "ShowWindow" << QVariantList{} << "";
        QTest::newRow("switch to line 2") << "SwitchProfile" << QVariantList{2u} << "";
    }
    void MethodTable()
    {
        QFETCH(QString, method);
        QFETCH(QVariantList, args);
        QFETCH(QString, error);
        const qsizetype before = f_->WireLog().size();
        const QDBusMessage r = Call(method, args);
        QCOMPARE(r.errorName(), error);
        // Only a successful Apply, Reset or SwitchProfile may write to the mouse. The comparison
        // works both ways: Reload, ShowWindow and every refused call must leave the wire log
        // without uploads.
        const bool uploads = error.isEmpty() && (method == "Apply" || method == "Reset" ||
                                                 method == "SwitchProfile");
        QCOMPARE(Uploads10800(before) > 0, uploads);
        // Each returns when its work is done.
        QVERIFY(!f_->window->UploadRunning());
        if (method == "ShowWindow" && error.isEmpty())
            QVERIFY(f_->window->isVisible());
    }

    void SwitchProfileUploadsAndTellsEveryone()
    {
        const qsizetype before = f_->WireLog().size();
        QCOMPARE(Call("SwitchProfile", {5u}).type(), QDBusMessage::ReplyMessage);
        // The missing lines were added, as brevakctl switch adds them.
        const QStringList names = Get("Profiles").toStringList();
        QCOMPARE(names.size(), 5);
        QCOMPARE(IniValue("CurProfileName"), names[4]);
        QCOMPARE(Get("CurrentProfile").toUInt(), 5u);
        QCOMPARE(int(f_->services->Settings().CurrentProfile()), 4);
        QVERIFY(Uploads10800(before) > 0);
        // Signals reach the log through the event loop, separately from the method's reply, so the
        // test waits for them.
        QTRY_COMPARE(log_->Of("ProfileSwitched").size(), 1);
        QCOMPARE(log_->Of("ProfileSwitched")[0], (QVariantList{5u, names[4]}));
        QCOMPARE(log_->Of("ApplyFinished").size(), 1);
        QCOMPARE(log_->Of("ApplyFinished")[0][0].toBool(), true);
        const QVariantMap last = Get("LastApply").toMap();
        QCOMPARE(last["profile"].toInt(), 5);
        QCOMPARE(last["devices"].toStringList(), (QStringList{"10800", "pad"}));
        bool heard = false;
        // Several PropertiesChanged signals may arrive, each with only some of the values. One
        // carrying CurrentProfile 5 is enough; a map without that key gives 0 and does not match.
        for (const QVariantList& a : log_->Of("PropertiesChanged")) {
            const QVariantMap changed = Plain(a[1]).toMap();
            heard |= changed.value("CurrentProfile").toUInt() == 5u;
        }
        QVERIFY(heard);
    }

    void RefusalsChangeNothing()
    {
        const QByteArray list = ListFile();
        const qsizetype before = f_->WireLog().size();
        // Changing the working settings directly stands for a user's edit, and UnappliedChanges
        // must report it at once.
        f_->Working().sensitivityX = 9;  // an edit the window has not applied
        QCOMPARE(Get("UnappliedChanges").toBool(), true);
        for (const QString m : {"SwitchProfile", "Apply", "Reset", "Reload"}) {
            const QDBusMessage r = Call(m, m == "SwitchProfile" ? QVariantList{2u} : QVariantList{});
            QCOMPARE(r.errorName(), kError + "UnappliedChanges");
            QVERIFY2(r.errorMessage().contains("not applied"), qPrintable(r.errorMessage()));
        }
        QCOMPARE(ListFile(), list);
        QCOMPARE(Get("CurrentProfile").toUInt(), 1u);
        QCOMPARE(f_->Working().sensitivityX, uint8_t(9));
        QCOMPARE(Uploads10800(before), 0);

        // The edit is dropped first, so the next refusal can come only from the open dialog.
        f_->services->Settings().DiscardEdits();
        QDialog question(f_->window.get());
        question.setModal(true);
        question.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &question);
        const QDBusMessage busy = Call("Apply");
        QCOMPARE(busy.errorName(), kError + "Busy");
        QVERIFY(busy.errorMessage().contains("dialog"));
        question.hide();
        // The same call succeeds once the dialog is hidden, so the refusal lasted only as long as
        // the dialog.
        QCOMPARE(Call("Apply").type(), QDBusMessage::ReplyMessage);
    }

    void UploadsWaitForTheRunningOneAndKeepTheirLine()
    {
        QDBusMessage apply = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Apply");
        QDBusMessage sw = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                         "SwitchProfile");
        sw << 2u;
        // All three calls are sent without waiting for a reply, so the later ones arrive while
        // earlier work may still be running.
        const QList<QDBusPendingCall> calls = {client_->asyncCall(apply), client_->asyncCall(sw),
                                               client_->asyncCall(apply)};
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(calls.begin(), calls.end(),
                                             [](const QDBusPendingCall& c) { return c.isFinished(); }),
                                 60000);
        // Had one started while another ran, the window would have refused to start it.
        for (const QDBusPendingCall& c : calls) QVERIFY2(!c.isError(), qPrintable(c.error().message()));
        QTRY_COMPARE(log_->Of("ApplyFinished").size(), 3);
        // The last Apply was asked while line 1 was current: it applies line 1, not the line
        // the switch before it made current.
        QCOMPARE(Get("CurrentProfile").toUInt(), 1u);
        QCOMPARE(Get("LastApply").toMap()["profile"].toInt(), 1);
        QCOMPARE(log_->Of("ProfileSwitched").size(), 2);
        QCOMPARE(Get("Busy").toBool(), false);
    }

    void FailedUploadNamesTheDeviceAndTheStep()
    {
        SimCommandFault fault;
        std::string why;
        QVERIFY(ParseSimCommandFault("10800:07", fault, why));
        f_->Sim().FailCommand(fault);
        const QDBusMessage r = Call("Apply");
        QCOMPARE(r.errorName(), kError + "Failed");
        const QVariantMap last = Get("LastApply").toMap();
        QCOMPARE(last["ok"].toBool(), false);
        QCOMPARE(last["failedDevice"].toString(), QStringLiteral("10800"));
        QVERIFY(last["failedStep"].toInt() > 0);
        // The error text must name the same step that LastApply records, so both accounts of the
        // failure agree.
        QVERIFY(r.errorMessage().contains(last["failedStepName"].toString()));
        QVERIFY2(r.errorMessage().startsWith("Profile 1: "), qPrintable(r.errorMessage()));
        QTRY_COMPARE(log_->Of("ApplyFinished").size(), 1);
        QCOMPARE(log_->Of("ApplyFinished")[0][0].toBool(), false);

        // brevakctl gets that upload's own report with its answer.
        LockHolder holder;
        QVERIFY(f_->services->HoldRunLock(holder));
        // The fault is set again for the second upload, the one brevakctl asks for.
        f_->Sim().FailCommand(fault);
        const Run ctl = Ctl({"apply", "--json"});
        // A failed upload exits with 6, distinct from the 5 that other tests expect for a refusal.
        QCOMPARE(ctl.code, 6);
        const QJsonObject json = QJsonDocument::fromJson(ctl.out).object();
        QCOMPARE(json["profile"].toInt(), 1);
        QVERIFY(json["failedTransfers"].toInt() > 0);
        QVERIFY2(ctl.err.contains("the 10800 mouse failed at step"), ctl.err.constData());
    }

    void DpiStageAndDevicesAreSignalled()
    {
        // The simulated button counts stages from 0 and the bus from 1, so pressing 2 is reported
        // as stage 3 in both the signal and the property.
        f_->Sim().PressDpiButton(2);
        QTRY_COMPARE(log_->Of("DpiStageChanged").size(), 1);
        const QVariantList a = log_->Of("DpiStageChanged")[0];
        QCOMPARE(a[0].toString(), QStringLiteral("10800"));
        QCOMPARE(a[1].toUInt(), 3u);
        QVERIFY(a[2].toUInt() > 0);
        QCOMPARE(Get("DpiStage").toUInt(), 3u);

        f_->Sim().Unplug(SimDevice::Pad);
        QTRY_COMPARE(Get("Devices").toStringList(), QStringList{"10800"});
        bool heard = false;
        // Looks for a change notice listing the mouse alone, so clients learn of the unplugged pad
        // without asking.
        for (const QVariantList& p : log_->Of("PropertiesChanged"))
            heard |= Plain(p[1]).toMap().value("Devices").toStringList() == QStringList{"10800"};
        QVERIFY(heard);
    }

    void TheWindowsOwnSwitchAndApplyAreSignalled()
    {
        QVERIFY(f_->window->SwitchProfileLine(2));
        QTRY_COMPARE(log_->Of("ProfileSwitched").size(), 1);
        QCOMPARE(log_->Of("ProfileSwitched")[0][0].toUInt(), 3u);
        QVERIFY(f_->ApplyAndWait([this] { f_->window->OnApply(); }));
        QTRY_COMPARE(log_->Of("ApplyFinished").size(), 1);
        QCOMPARE(Get("LastApply").toMap()["profile"].toInt(), 3);
    }

    void QuitEndsTheProgramAfterReplying()
    {
        // The spy only records the request, so the test process keeps running and can check that
        // the reply came back.
        QSignalSpy quit(f_->window.get(), &CMouseConfigurationDlg::quitRequested);
        QCOMPARE(Call("Quit").type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(quit.size(), 1);
    }

    // A caller whose uid cannot be found must be refused just like one with a different uid.
    void AnotherUserIsRefusedEverything_data()
    {
        QTest::addColumn<bool>("known");
        QTest::newRow("another uid") << true;
        QTest::newRow("uid unknown") << false;
    }
    void AnotherUserIsRefusedEverything()
    {
        QFETCH(bool, known);
        // The test cannot connect as another user, so it replaces the uid lookup. One more than
        // the current uid is sure to differ from it; nullopt stands for a failed lookup.
        service_->SetUidLookup([known](const QDBusMessage&, const QDBusConnection&) {
            return known ? std::optional<uint>(::getuid() + 1) : std::nullopt;
        });
        const qsizetype before = f_->WireLog().size();
        const QString denied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
        QCOMPARE(Call("Apply").errorName(), denied);
        QCOMPARE(Call("Quit").errorName(), denied);
        QCOMPARE(Call("Get", {kInterface, "Profiles"}, "org.freedesktop.DBus.Properties")
                     .errorName(),
                 denied);
        QCOMPARE(Call("Introspect", {}, "org.freedesktop.DBus.Introspectable").errorName(),
                 denied);
        QCOMPARE(Uploads10800(before), 0);
    }

    // --- brevakctl through the running program ---

    void CtlSwitchApplyGoesThroughTheProgram()
    {
        LockHolder holder;
        QVERIFY(f_->services->HoldRunLock(holder));
        const qsizetype before = f_->WireLog().size();
        const Run r = Ctl({"switch", "2", "--apply"});
        QVERIFY2(r.code == 0, r.err.constData());
        QVERIFY2(r.out.contains("Profile 2 ("), r.out.constData());
        QVERIFY2(r.out.contains("Applied to 10800, pad"), r.out.constData());
        // The window holds line 2 at once (its profile list opens on it), and the program's
        // own Apply sent it.
        QCOMPARE(int(f_->services->Settings().CurrentProfile()), 1);
        QCOMPARE(f_->services->Settings().LastSwitchedProfile(), 1);
        QCOMPARE(f_->services->Settings().Applied().profileIndex, uint8_t(1));
        QCOMPARE(Get("CurrentProfile").toUInt(), 2u);
        QVERIFY(Uploads10800(before) > 0);
    }

    void CtlChangesShowInTheWindowAtOnce()
    {
        LockHolder holder;
        QVERIFY(f_->services->HoldRunLock(holder));
        const qsizetype before = f_->WireLog().size();
        // The new values appear in the window's working settings without counting as an unapplied
        // edit, so the commands that follow are not refused.
        Run r = Ctl({"set", "sensitivity", "5", "6"});
        QVERIFY2(r.code == 0, r.err.constData());
        QCOMPARE(f_->Working().sensitivityX, uint8_t(5));
        QCOMPARE(f_->Working().sensitivityY, uint8_t(6));
        QCOMPARE(Get("UnappliedChanges").toBool(), false);

        r = Ctl({"switch", "3"});
        QVERIFY2(r.code == 0, r.err.constData());
        QCOMPARE(int(f_->services->Settings().CurrentProfile()), 2);
        QCOMPARE(Uploads10800(before), 0);  // switch without --apply uploads nothing

        r = Ctl({"apply", "--json"});
        QVERIFY2(r.code == 0, r.err.constData());
        const QJsonObject json = QJsonDocument::fromJson(r.out).object();
        for (const char* key : {"devices", "transfers", "failedTransfers", "profile", "saved",
                                "pointerBackend", "exit"})
            QVERIFY2(json.contains(QLatin1String(key)), key);
        // The profile applied is the one the earlier switch made current, reported as 3 although
        // its index is 2.
        QCOMPARE(json["profile"].toInt(), 3);
        QVERIFY(json["transfers"].toInt() > 0);
        QVERIFY(Uploads10800(before) > 0);

        // Profile 3 is current here, and asking to apply profile 1 is refused with code 5.
        r = Ctl({"apply", "--profile", "1"});
        QCOMPARE(r.code, 5);
        r = Ctl({"reset"});
        QVERIFY2(r.code == 0, r.err.constData());
        QVERIFY(r.out.contains("Factory settings applied"));
    }

    void CtlRefusedWhileTheWindowHoldsEdits()
    {
        LockHolder holder;
        QVERIFY(f_->services->HoldRunLock(holder));
        const QByteArray list = ListFile();
        const qsizetype before = f_->WireLog().size();
        f_->Working().sensitivityX = 9;
        // Each command would change the list or the current settings, so each must be refused
        // while the window holds the edit, with or without an upload.
        for (const QStringList& args : {QStringList{"switch", "2"},
                                        QStringList{"switch", "2", "--apply"},
                                        QStringList{"set", "sensitivity", "4", "4"}}) {
            const Run r = Ctl(args);
            QCOMPARE(r.code, 5);
            QVERIFY2(r.err.contains("not applied"), r.err.constData());
        }
        QCOMPARE(ListFile(), list);
        QCOMPARE(int(f_->services->Settings().CurrentProfile()), 0);
        QCOMPARE(Uploads10800(before), 0);

        // The rules are not what the window edits; a dialog open in it holds them back too.
        Run r = Ctl({"apps", "set", "xterm", "2"});
        QVERIFY2(r.code == 0, r.err.constData());
        f_->services->Settings().DiscardEdits();
        QDialog rulesWindow(f_->window.get());
        rulesWindow.setModal(true);
        rulesWindow.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &rulesWindow);
        // Read after the xterm rule was added, so a removal that went through would show as a
        // difference.
        const QByteArray rules = ReadFile(f_->dir.filePath("data/apps.ini"));
        r = Ctl({"apps", "remove", "xterm"});
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains("dialog"), r.err.constData());
        QCOMPARE(ReadFile(f_->dir.filePath("data/apps.ini")), rules);
        rulesWindow.hide();
    }
};

// The window and the dialogs are widgets, so this test needs the QApplication that QTEST_MAIN
// creates.
QTEST_MAIN(ManagerServiceTest)
#include "ManagerServiceTest.moc"
