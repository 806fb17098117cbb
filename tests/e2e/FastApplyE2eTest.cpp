// The real program sends only what changed: a DPI value typed into a stage goes out as the DPI
// step alone (0x87, 0x08, 0x07), Shift+Apply sends everything, and a forced brevakctl write or
// the login manager's resume signal makes the next Apply whole for the mouse and the pad.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QtTest>

#include "E2eSupport.h"
#include "app/MainWindowLayout.h"
#include "panels/CDlgDPISetting.h"

using brevak::CDlgDPISetting;
using brevak::e2e::E2eSession;

namespace {

// The command codes of the feature reports in `lines`, as "10800:87" and "pad:09".
QStringList Commands(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        if (!line.contains(QStringLiteral(" op=set_feature ")))
            continue;
        const QString dev = line.section(QStringLiteral(" dev="), 1).section(' ', 0, 0);
        const QString data = line.section(QStringLiteral(" data="), 1).section(' ', 0, 0);
        out << dev + ':' + data.mid(2, 2);
    }
    return out;
}

// Clicks Apply (with Shift when asked) and returns the feature reports it sent, once the
// program has been quiet on the wire for a while.
QStringList ApplyAndCollect(E2eSession& session, bool shift = false)
{
    const qsizetype before = session.WireLog().size();
    if (shift)
        session.KeyDown(QStringLiteral("shift"));
    session.ClickAt(brevak::layout::kApplyButton.center());
    if (shift)
        session.KeyUp(QStringLiteral("shift"));
    qsizetype seen = -1;
    for (int i = 0; i < 100; ++i) {
        E2eSession::Settle(300);
        const qsizetype now = session.WireLog().size();
        if (now == seen)
            break;
        seen = now;
    }
    return Commands(session.WireLog().mid(before));
}

int Count(const QStringList& commands, const QString& prefix)
{
    int n = 0;
    for (const QString& c : commands) n += c.startsWith(prefix);
    return n;
}

}  // namespace

class FastApplyE2eTest : public QObject {
    Q_OBJECT

private slots:
    void TypedDpiSendsItsStepAloneAndShiftApplyEverything()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));

        const QStringList whole = ApplyAndCollect(session);
        QCOMPARE(Count(whole, "10800:05"), 12);
        QCOMPARE(Count(whole, "pad:"), 4);

        // "DPI Setting" is the first header; stage 2's value box is in its panel.
        const QPoint column = brevak::layout::kContainer.topLeft();
        session.ClickAt(column + QPoint(60, 12));
        E2eSession::Settle();
        session.ClickAt(column + QPoint(0, 22) + CDlgDPISetting::ValueRect(1).center());
        E2eSession::Settle();
        session.Type(QStringLiteral("3000"));
        session.Key(QStringLiteral("Return"));
        E2eSession::Settle();

        QCOMPARE(ApplyAndCollect(session), QStringList({"10800:87", "10800:08", "10800:07"}));
        QCOMPARE(ApplyAndCollect(session), QStringList());
        // Shift+Apply: the whole sequence, as the first Apply sent it.
        QCOMPARE(ApplyAndCollect(session, true), whole);
        QCOMPARE(session.QuitProgram(), 0);
    }

    void AForcedWriteOrAResumeMakesTheNextApplyWhole()
    {
        // A private bus in place of the system bus, with a stand-in login manager on it.
        QProcess bus;
        bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!bus.waitForStarted())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(bus.waitForReadyRead(5000));
        const QByteArray address = bus.readLine().trimmed();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
        QDBusConnection logind =
            QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("logind"));
        QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));

        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        QCOMPARE(Count(ApplyAndCollect(session), "10800:05"), 12);
        QCOMPARE(ApplyAndCollect(session), QStringList());

        QByteArray err;
        QCOMPARE(
            session.Ctl({"--simulate=10800,pad", "--no-waits", "apply", "--force"}, nullptr, &err),
            0);
        QVERIFY2(!err.contains("could not be told"), err.constData());
        E2eSession::Settle(300);
        QStringList sent = ApplyAndCollect(session);
        QCOMPARE(Count(sent, "10800:05"), 12);
        QCOMPARE(Count(sent, "pad:"), 4);
        QCOMPARE(ApplyAndCollect(session), QStringList());

        QDBusMessage resume = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        resume << false;
        QVERIFY(logind.send(resume));
        E2eSession::Settle(300);
        sent = ApplyAndCollect(session);
        QCOMPARE(Count(sent, "10800:05"), 12);
        QCOMPARE(Count(sent, "pad:"), 4);

        QCOMPARE(session.QuitProgram(), 0);
        bus.kill();
        bus.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(FastApplyE2eTest)
#include "FastApplyE2eTest.moc"
