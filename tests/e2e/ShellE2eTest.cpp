// The shell under a real X server: the tray icon in a tray host shows the program's picture;
// without a tray, announcements go out as desktop notifications on a private session bus, and a
// refused restore says why both there and on the launcher's standard error.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include "E2eSupport.h"
#include "TrayHost.h"
#include "platform/qt/AppChannel.h"

using brevak::e2e::E2eSession;
using brevak::e2e::StopProcess;
using brevak::e2e::TrayHost;

namespace {

QString Bin(const char* name)
{
    return QDir(qEnvironmentVariable("BREVAK_BIN_DIR")).filePath(name);
}

// Pixels of the skin's red among `image`'s: a blank square has none.
int RedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 90 && c.red() > c.green() + 50 && c.red() > c.blue() + 50;
        }
    return n;
}

}  // namespace

class ShellE2eTest : public QObject {
    Q_OBJECT

private slots:
    void TrayHostShowsTheProgramsIcon()
    {
        if (const QString missing = TrayHost::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        TrayHost tray(session);
        const unsigned long trayWindow = tray.Start();
        QVERIFY(trayWindow != 0);
        QCOMPARE(RedPixels(session.GrabWindow(trayWindow)), 0);

        qputenv("BREVAK_TRACE", "1");  // its trace says why, should it not end cleanly
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));
        qunsetenv("BREVAK_TRACE");
        QTRY_VERIFY_WITH_TIMEOUT(RedPixels(session.GrabWindow(trayWindow)) > 20, 10000);
        QVERIFY(!session.ProgramStderr().contains("No Icon set"));
        session.GrabWindow(trayWindow)
            .save(qEnvironmentVariable("BREVAK_E2E_SHOTS").isEmpty()
                      ? QString()
                      : qEnvironmentVariable("BREVAK_E2E_SHOTS") + "/tray-icon.png");
        // On a loaded machine the program may take longer to take the request than brevakctl
        // waits; the request itself is patient here.
        QVERIFY(brevak::SendAppRequest(
            brevak::AppChannelPath(session.Environment().value("XDG_RUNTIME_DIR")),
            {brevak::AppRequest::Kind::Quit, {}}, 10000));
        const int code = session.QuitProgram();
        QVERIFY2(code == 0, session.ProgramStderr().right(1000).constData());
    }

    // Without a mouse the icon is still in the tray host, greyed, and its menu ends the program.
    void WithoutAMouseTheTrayMenuStillEndsTheProgram()
    {
        if (const QString missing = TrayHost::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        TrayHost tray(session);
        const unsigned long trayWindow = tray.Start();
        QVERIFY(trayWindow != 0);
        const QImage empty = session.GrabWindow(trayWindow);

        QProcess program;
        program.setProcessEnvironment(session.Environment());
        program.start(Bin("Brevak-10800dpi"),
                      {"--simulate=pad", "--no-waits", "--data-dir", session.DataDir()});
        QVERIFY(program.waitForStarted());
        // Something other than the empty tray, and not the red of the connected icon.
        QTRY_VERIFY_WITH_TIMEOUT(session.GrabWindow(trayWindow) != empty, 15000);
        QTest::qWait(300);
        const QImage icon = session.GrabWindow(trayWindow);
        QCOMPARE(RedPixels(icon), 0);
        if (!qEnvironmentVariable("BREVAK_E2E_SHOTS").isEmpty())
            icon.save(qEnvironmentVariable("BREVAK_E2E_SHOTS") + "/tray-icon-no-mouse.png");

        QVERIFY(tray.OpenMenu());
        const unsigned long menu = session.VisibleTopLevels().last();
        if (!qEnvironmentVariable("BREVAK_E2E_SHOTS").isEmpty())
            session.GrabWindow(menu).save(qEnvironmentVariable("BREVAK_E2E_SHOTS") +
                                          "/tray-menu-no-mouse.png");
        tray.ChooseLastItem();  // Exit
        // It may already have ended while the keys were sent.
        QVERIFY2(program.state() == QProcess::NotRunning || program.waitForFinished(10000),
                 program.readAllStandardError().right(800).constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void WithoutTrayNotificationsAndRefusedRestore()
    {
        if (QStandardPaths::findExecutable("dunst").isEmpty())
            QSKIP("dunst is not installed (scripts/deps)");
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));

        // A private session bus with a notification daemon and a listener on it.
        QProcess bus;
        bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QVERIFY(bus.waitForStarted());
        QVERIFY(bus.waitForReadyRead(5000));
        const QString address = QString::fromUtf8(bus.readLine()).trimmed();
        QVERIFY(!address.isEmpty());
        QProcessEnvironment env = session.Environment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", address);

        QProcess daemon;
        daemon.setProcessEnvironment(env);
        daemon.start("dunst", {});
        QVERIFY(daemon.waitForStarted());
        QProcess monitor;
        monitor.setProcessEnvironment(env);
        monitor.start("dbus-monitor", {"--session",
                                       "interface='org.freedesktop.Notifications',"
                                       "member='Notify'"});
        QVERIFY(monitor.waitForStarted());
        QString seen;
        const auto notifies = [&] {
            seen += QString::fromUtf8(monitor.readAllStandardOutput());
            return seen.count("member=Notify");
        };
        QTest::qWait(500);  // the daemon takes its name

        QProcess program;
        env.insert("BREVAK_TRACE", "1");
        program.setProcessEnvironment(env);
        program.start(Bin("Brevak-10800dpi"),
                      {"--simulate", "--no-waits", "--data-dir", session.DataDir()});
        QVERIFY(program.waitForStarted());
        // A show request is answered once start-up is done and the listeners run.
        const QString channel = brevak::AppChannelPath(env.value("XDG_RUNTIME_DIR"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(channel), 10000);
        QString refusal;
        QVERIFY(brevak::SendShowRequest(channel, {brevak::AppRequest::Kind::Show, {}}, 5000, 20000,
                                        refusal));
        QVERIFY(refusal.isEmpty());
        QCOMPARE(session.Ctl({"sim", "dpi", "3"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(notifies(), 1, 15000);
        QVERIFY2(seen.contains("third stage (2400)"), qPrintable(seen));
        QVERIFY(seen.contains("string \"Brevak-10800dpi\""));
        QTest::qWait(500);
        QCOMPARE(notifies(), 1);

        QCOMPARE(session.Ctl({"sim", "unplug", "10800"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(notifies(), 2, 15000);
        QVERIFY(seen.contains("did not detect"));

        // The launcher's restore is refused: a notification and a line on its standard error.
        QProcess launcher;
        launcher.setProcessEnvironment(env);
        launcher.start(Bin("Tarnis"), {});
        QVERIFY(launcher.state() == QProcess::NotRunning || launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitCode(), 0);
        QVERIFY(launcher.readAllStandardError().contains(
            "Tarnis: The system did not detect Brevak-10800dpi!"));
        QTRY_COMPARE_WITH_TIMEOUT(notifies(), 3, 15000);

        QCOMPARE(session.Ctl({"quit"}), 0);
        QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(15000));
        QCOMPARE(program.exitCode(), 0);
        StopProcess(monitor);
        StopProcess(daemon);
        StopProcess(bus);
    }
};

QTEST_GUILESS_MAIN(ShellE2eTest)
#include "ShellE2eTest.moc"
