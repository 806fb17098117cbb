// Exit ends the program every time, with a tray host present and the window shown or hidden:
// the tray menu's Exit, brevakctl quit, the session service's Quit() and SIGTERM. A window that
// hides instead of closing must not cancel the end.
#include <signal.h>

#include <QtTest>

#include "../app/PrivateSessionBus.h"
#include "E2eSupport.h"
#include "TrayHost.h"
#include "app/MainWindowLayout.h"
#include "platform/qt/SingleInstance.h"

using brevak::e2e::E2eSession;
using brevak::e2e::TrayHost;

namespace {

constexpr int kShownRounds = 3;

enum class Way { TrayExit, CtlQuit, BusQuit, Terminate };

}  // namespace

Q_DECLARE_METATYPE(Way)

class ExitE2eTest : public QObject {
    Q_OBJECT

private slots:
    void everyWayEndsTheProgram_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("shown");
        const std::pair<const char*, Way> ways[] = {{"tray Exit", Way::TrayExit},
                                                    {"brevakctl quit", Way::CtlQuit},
                                                    {"Quit()", Way::BusQuit},
                                                    {"SIGTERM", Way::Terminate}};
        // Each way ends kShownRounds runs with the window shown and one with it hidden; each run
        // is a row, and the rows are shared among the shards that run side by side.
        const brevak::e2e::TestShard shard = brevak::e2e::CurrentShard();
        int row = 0;
        for (const auto& [name, way] : ways) {
            for (int round = 1; round <= kShownRounds; ++round)
                if (shard.Takes(row++))
                    QTest::addRow("%s, window shown, run %d", name, round) << way << true;
            if (shard.Takes(row++))
                QTest::addRow("%s, window hidden", name) << way << false;
        }
    }
    void everyWayEndsTheProgram()
    {
        QFETCH(Way, way);
        QFETCH(bool, shown);
        if (const QString missing = TrayHost::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        if (QStandardPaths::findExecutable("gdbus").isEmpty())
            QSKIP("gdbus is not installed (scripts/deps)");
        brevak::test::PrivateSessionBus bus;
        if (bus.Address().isEmpty())
            QSKIP("no private session bus");
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        session.SetEnvironment("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        session.SetEnvironment("BREVAK_TRACE", "1");
        TrayHost tray(session);
        QVERIFY(tray.Start() != 0);

        const QByteArray where = QTest::currentDataTag();
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));
        if (!shown) {
            // The window's own Close button hides it to the tray.
            session.ClickAt(brevak::layout::kCloseButton.center());
            QTRY_VERIFY_WITH_TIMEOUT(!session.VisibleTopLevels().contains(session.MainWindow()),
                                     10000);
        }
        QProcess* program = session.Program();
        QByteArray out;
        QByteArray err;
        switch (way) {
            case Way::TrayExit:
                QVERIFY2(tray.OpenMenu(), where.constData());
                tray.ChooseLastItem();
                break;
            case Way::CtlQuit:
                // It says so only once the program has ended.
                QCOMPARE(session.Ctl({"quit"}, &out, &err), 0);
                QVERIFY2(out.contains("The main program has ended."), out.constData());
                QVERIFY(program->state() == QProcess::NotRunning || program->waitForFinished(1000));
                break;
            case Way::BusQuit: {
                QProcess gdbus;
                gdbus.setProcessEnvironment(session.Environment());
                gdbus.start("gdbus",
                            {"call", "--session", "--dest", "org.brevak.Manager1", "--object-path",
                             "/org/brevak/Manager1", "--method", "org.brevak.Manager1.Quit"});
                QVERIFY(gdbus.waitForFinished(15000));
                QVERIFY2(gdbus.exitCode() == 0, gdbus.readAllStandardError().constData());
                break;
            }
            case Way::Terminate:
                ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
                break;
        }
        const bool ended =
            program->state() == QProcess::NotRunning || program->waitForFinished(15000);
        QVERIFY2(ended,
                 (where + ": still running; " + session.ProgramStderr().right(800)).constData());
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        // Its lock is free: a new start is the only instance.
        QVERIFY(brevak::SingleInstance(QStringLiteral("Brevak_Mutex"),
                                       session.Environment().value("XDG_RUNTIME_DIR"))
                    .IsPrimary());
    }
};

QTEST_GUILESS_MAIN(ExitE2eTest)
#include "ExitE2eTest.moc"
