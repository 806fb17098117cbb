// The real program costs nothing while nothing happens: on the virtual devices, with its session
// bus, it wakes at most a handful of times in ten idle seconds, hidden in the tray, shown, with
// every section of both columns open, and after an Apply.
#include <QtTest>

#include "E2eSupport.h"
#include "ThreadWakeups.h"
#include "app/ApplyProgressOverlay.h"
#include "app/MainWindowLayout.h"
#include "app/PrivateSessionBus.h"

using brevak::e2e::E2eSession;
namespace layout = brevak::layout;

namespace {

constexpr int kIdleMs = 10000;
constexpr long kMostWakeups = 5;

}  // namespace

class IdleE2eTest : public QObject {
    Q_OBJECT

private slots:
    void HiddenShownOpenAndAppliedTheProgramSleeps()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizers' own threads wake; the count is for the plain build");
#endif
        brevak::test::PrivateSessionBus bus;
        if (bus.Address().isEmpty())
            QSKIP("dbus-run-session could not start a bus");
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        session.SetEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        QVERIFY2(session.StartProgramHidden(), qPrintable(session.Error()));
        const std::string pid = std::to_string(session.Program()->processId());

        const auto idleWakeups = [&] {
            const auto before = brevak::e2e::ThreadSwitches(pid);
            // The test's own loop sleeps; the program is left alone.
            QTest::qSleep(kIdleMs);
            return brevak::e2e::WakeupsBetween(before, brevak::e2e::ThreadSwitches(pid));
        };
        QStringList figures;
        const auto check = [&](const char* state) {
            const long wakeups = idleWakeups();
            figures << QStringLiteral("%1: %2").arg(QLatin1String(state)).arg(wakeups);
            qInfo("%s: %ld wakeups in %d idle ms", state, wakeups, kIdleMs);
            return wakeups <= kMostWakeups;
        };

        QVERIFY2(check("hidden"), qPrintable(figures.join(", ")));

        QVERIFY(session.ShowProgram());
        E2eSession::Settle(1000);
        QVERIFY2(check("shown"), qPrintable(figures.join(", ")));

        brevak::e2e::OpenEverySection(session);
        E2eSession::Settle(1000);
        session.SaveShot(QStringLiteral("idle-every-section"));
        QVERIFY2(check("every section open"), qPrintable(figures.join(", ")));

        // Shift+Apply sends every step, so the wire shows when it is done; the result stays on
        // show for a moment, then the window is as idle as before.
        session.KeyDown(QStringLiteral("shift"));
        session.ClickAt(layout::kApplyButton.center());
        session.KeyUp(QStringLiteral("shift"));
        QTRY_VERIFY_WITH_TIMEOUT(!session.WireLines("set_feature", "0006", "10800").isEmpty(),
                                 10000);
        E2eSession::Settle(brevak::ApplyProgressOverlay::kFailureShownMs + 1000);
        QVERIFY2(check("after an apply"), qPrintable(figures.join(", ")));

        QVERIFY(session.Program()->state() == QProcess::Running);
        QCOMPARE(session.QuitProgram(), 0);
    }
};

QTEST_GUILESS_MAIN(IdleE2eTest)
#include "IdleE2eTest.moc"
