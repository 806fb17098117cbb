// The real main program on a private session bus without a notification service: DPI presses on
// the virtual mouse ask the bus for one once, not at every press; once a service appears on the
// bus, the next press reaches it.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "PrivateSessionBus.h"

namespace {

// A notification service of the test's own: it counts what it is asked to show.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList shown;

public slots:
    uint Notify(const QString&, uint, const QString&, const QString&, const QString& body,
                const QStringList&, const QVariantMap&, int)
    {
        shown << body;
        return uint(shown.size());
    }
};

}  // namespace

class NotificationServiceProcessTest : public QObject {
    Q_OBJECT

private slots:
    void AMissingServiceIsAskedForOnceUntilOneAppears()
    {
        brevak::test::PrivateSessionBus bus;
        if (bus.Address().isEmpty())
            QSKIP("dbus-run-session could not start a bus");
        QTemporaryDir tmp;
        QVERIFY(QDir().mkpath(tmp.filePath("run")));
        QFile::setPermissions(tmp.filePath("run"), QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", tmp.filePath("run"));
        env.insert("XDG_CONFIG_HOME", tmp.filePath("config"));
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        env.remove("BREVAK_TRACE");

        // Every Notify call on the bus, answered or not.
        QProcess monitor;
        monitor.setProcessEnvironment(env);
        monitor.start("dbus-monitor",
                      {"--address", bus.Address(),
                       "type='method_call',interface='org.freedesktop.Notifications'"});
        QVERIFY(monitor.waitForStarted(10000));
        QByteArray watched;
        const auto notifyCalls = [&] {
            watched += monitor.readAllStandardOutput();
            return watched.count("member=Notify");
        };

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QDir(qEnvironmentVariable("BREVAK_BIN_DIR")).filePath("Brevak-10800dpi"),
                      {"--simulate", "--no-waits", "--data-dir", tmp.filePath("data")});
        QVERIFY(program.waitForStarted(10000));
        QDBusConnection conn = QDBusConnection::connectToBus(bus.Address(), "notification-test");
        QVERIFY(conn.isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(
            conn.interface()->isServiceRegistered("org.brevak.Manager1").value(), 20000);

        QLocalSocket sim;
        sim.connectToServer(tmp.filePath("run/Brevak-10800dpi-sim.socket"));
        QVERIFY(sim.waitForConnected(5000));
        const auto press = [&](int stage) {
            sim.write(QByteArray("dpi ") + QByteArray::number(stage) + '\n');
            QTRY_VERIFY(sim.canReadLine() || sim.waitForReadyRead(50));
            sim.readLine();
            QTest::qWait(200);
        };
        for (int stage : {2, 3, 4, 5, 6}) press(stage);
        QTest::qWait(1000);
        QCOMPARE(notifyCalls(), 1);

        FakeNotifications fake;
        QVERIFY(conn.registerObject("/org/freedesktop/Notifications", &fake,
                                    QDBusConnection::ExportAllSlots));
        QVERIFY(conn.registerService("org.freedesktop.Notifications"));
        QTest::qWait(500);  // the program hears of the new owner
        press(3);
        QTRY_COMPARE_WITH_TIMEOUT(fake.shown.size(), 1, 10000);
        QCOMPARE(notifyCalls(), 2);

        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        monitor.kill();
        monitor.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(NotificationServiceProcessTest)
#include "NotificationServiceProcessTest.moc"
