// The login manager's signals on a private bus with a stand-in manager: a sleep, a resume and
// this session's switches are reported; other sessions, other properties and other senders
// are not.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "platform/qt/LogindWatch.h"

using brevak::LogindWatch;

namespace {

const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kOurSession = QStringLiteral("/org/freedesktop/login1/session/c7");
const QString kOtherSession = QStringLiteral("/org/freedesktop/login1/session/c9");

}  // namespace

// Answers the session lookup as the login manager does.
class FakeManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public slots:
    // Must be scriptable, because the object is registered with its scriptable slots alone. The
    // process id does not matter here.
    Q_SCRIPTABLE QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(kOurSession); }
};

// One bus daemon serves the whole run. Each test opens its own connections to it, and cleanup
// closes them again.
class LogindWatchTest : public QObject {
    Q_OBJECT

private:
    QProcess bus_;
    QString address_;
    // Not reset between tests, so a connection name is not used twice in a run.
    int connections_ = 0;

    QStringList names_;

    // Each call opens a separate connection under a new name. This lets one process act as
    // manager, watcher and stranger, with the bus seeing three different senders.
    QDBusConnection Connect()
    {
        names_ << QStringLiteral("logind-test-%1").arg(++connections_);
        return QDBusConnection::connectToBus(address_, names_.last());
    }
    // A failed check in here leaves just this helper; the calling test is marked as failed but
    // runs on.
    static void Emit(QDBusConnection& from, const QString& path, const QString& iface,
                     const QString& name, const QList<QVariant>& args)
    {
        QDBusMessage m = QDBusMessage::createSignal(path, iface, name);
        m.setArguments(args);
        QVERIFY(from.send(m));
    }
    // Sends the standard property signal: the interface, the changed values and an empty list of
    // invalidated names. Passing another property name gives a change that must be ignored.
    static void ActiveChanged(QDBusConnection& from, const QString& path, bool active,
                              const QString& property = QStringLiteral("Active"))
    {
        QVariantMap changed;
        changed.insert(property, active);
        Emit(from, path, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("PropertiesChanged"),
             {QStringLiteral("org.freedesktop.login1.Session"), changed, QStringList()});
    }
    // True announces the sleep, false the return from it.
    static void Sleep(QDBusConnection& from, bool start)
    {
        Emit(from, kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"),
             QStringLiteral("PrepareForSleep"), {start});
    }
    // The reasons reported within a short while.
    static QStringList Reasons(QSignalSpy& spy)
    {
        // Waits the full time even when reports are already in, since some callers must show that
        // nothing arrives. Clearing the spy afterwards limits the next call to new reports.
        QTest::qWait(200);
        QStringList out;
        for (const QList<QVariant>& args : spy) out << args.at(0).toString();
        spy.clear();
        return out;
    }

private slots:
    void initTestCase()
    {
        // Without a fork the daemon stays this process's child, so kill() reaches it. The address
        // is printed to standard output, where the next step reads it.
        bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!bus_.waitForStarted())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(bus_.waitForReadyRead(5000));
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        QVERIFY(!address_.isEmpty());
    }
    void cleanup()
    {
        // Closing the connections also gives up the manager's service name, which the next test
        // has to register again.
        for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
        names_.clear();
    }
    void cleanupTestCase()
    {
        bus_.kill();
        bus_.waitForFinished();
    }

    void reportsSleepAndThisSessionsSwitches()
    {
        QDBusConnection logind = Connect();
        FakeManager manager;
        QVERIFY(
            logind.registerObject(kManagerPath, &manager, QDBusConnection::ExportScriptableSlots));
        // Object and name are both in place before the watch is created, so its lookup finds
        // someone to answer.
        QVERIFY(logind.registerService("org.freedesktop.login1"));

        LogindWatch watch(Connect());
        QSignalSpy lookup(&watch, &LogindWatch::sessionLookupDone);
        QVERIFY(lookup.wait(5000));
        QCOMPARE(watch.SessionPath(), kOurSession);
        QSignalSpy spy(&watch, &LogindWatch::devicesMayHaveChanged);

        Sleep(logind, true);
        Sleep(logind, false);
        QCOMPARE(Reasons(spy), QStringList({"sleep", "resume"}));
        ActiveChanged(logind, kOurSession, false);
        ActiveChanged(logind, kOurSession, true);
        QCOMPARE(Reasons(spy), QStringList({"session inactive", "session active"}));

        ActiveChanged(logind, kOtherSession, false);
        ActiveChanged(logind, kOurSession, false, QStringLiteral("IdleHint"));
        // Someone else on the bus cannot pose as the manager.
        QDBusConnection stranger = Connect();
        // Path, interface and arguments match the real signals; the sender is the one difference.
        Sleep(stranger, false);
        ActiveChanged(stranger, kOurSession, false);
        QCOMPARE(Reasons(spy), QStringList());
    }

    // Outside a login session every session's switch counts: the safe side.
    void withoutOurSessionEverySwitchCounts()
    {
        QDBusConnection logind = Connect();
        // With no object at the manager's path the lookup fails, yet its end must still be
        // signalled, with an empty session path.
        QVERIFY(logind.registerService("org.freedesktop.login1"));  // no manager object
        LogindWatch watch(Connect());
        QSignalSpy lookup(&watch, &LogindWatch::sessionLookupDone);
        QVERIFY(lookup.wait(5000));
        QVERIFY(watch.SessionPath().isEmpty());
        QSignalSpy spy(&watch, &LogindWatch::devicesMayHaveChanged);
        // The same signal is ignored in the test above, where the own session is known.
        ActiveChanged(logind, kOtherSession, false);
        QCOMPARE(Reasons(spy), QStringList({"session inactive"}));
    }
};

QTEST_GUILESS_MAIN(LogindWatchTest)
#include "LogindWatchTest.moc"
