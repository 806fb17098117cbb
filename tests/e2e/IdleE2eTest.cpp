// The real program costs nothing while nothing happens: on the virtual devices, with its session
// bus, it wakes at most a handful of times in ten idle seconds, hidden in the tray, shown, with
// every section of both columns open, and after an Apply. Two runs of the program, each its own
// shard.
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

    std::unique_ptr<brevak::test::PrivateSessionBus> bus_;
    std::unique_ptr<E2eSession> session_;
    QStringList figures_;

    // The program left alone for kIdleMs: whether it woke no more than the bound; the count is
    // kept under `state` for the failure message and printed for the notes.
    bool Sleeps(const char* state)
    {
        const std::string pid = std::to_string(session_->Program()->processId());
        const auto before = brevak::e2e::ThreadSwitches(pid);
        // The test's own loop sleeps; the program is left alone.
        QTest::qSleep(kIdleMs);
        const long wakeups = brevak::e2e::WakeupsBetween(before, brevak::e2e::ThreadSwitches(pid));
        figures_ << QStringLiteral("%1: %2").arg(QLatin1String(state)).arg(wakeups);
        qInfo("%s: %ld wakeups in %d idle ms", state, wakeups, kIdleMs);
        return wakeups <= kMostWakeups;
    }

private slots:
    // Each test function starts the program hidden in the tray, and is a shard of its own.
    void init()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizers' own threads wake; the count is for the plain build");
#endif
        BREVAK_SKIP_OTHER_SHARDS();
        bus_ = std::make_unique<brevak::test::PrivateSessionBus>();
        if (bus_->Address().isEmpty())
            QSKIP("dbus-run-session could not start a bus");
        session_ = std::make_unique<E2eSession>();
        if (!session_->Error().isEmpty())
            QSKIP(qPrintable(session_->Error()));
        session_->SetEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_->Address());
        QVERIFY2(session_->StartProgramHidden(), qPrintable(session_->Error()));
        figures_.clear();
    }
    void cleanup()
    {
        session_.reset();
        bus_.reset();
    }

    void HiddenAndShownTheProgramSleeps()
    {
        QVERIFY2(Sleeps("hidden"), qPrintable(figures_.join(", ")));
        QVERIFY(session_->ShowProgram());
        E2eSession::Settle(1000);
        QVERIFY2(Sleeps("shown"), qPrintable(figures_.join(", ")));

        QVERIFY(session_->Program()->state() == QProcess::Running);
        QCOMPARE(session_->QuitProgram(), 0);
    }

    void WithEverySectionOpenAndAfterAnApplyTheProgramSleeps()
    {
        QVERIFY(session_->ShowProgram());
        E2eSession::Settle(1000);
        brevak::e2e::OpenEverySection(*session_);
        E2eSession::Settle(1000);
        session_->SaveShot(QStringLiteral("idle-every-section"));
        QVERIFY2(Sleeps("every section open"), qPrintable(figures_.join(", ")));

        // Shift+Apply sends every step, so the wire shows when it is done; the result stays on
        // show for a moment, then the window is as idle as before.
        session_->KeyDown(QStringLiteral("shift"));
        session_->ClickAt(layout::kApplyButton.center());
        session_->KeyUp(QStringLiteral("shift"));
        QTRY_VERIFY_WITH_TIMEOUT(!session_->WireLines("set_feature", "0006", "10800").isEmpty(),
                                 10000);
        E2eSession::Settle(brevak::ApplyProgressOverlay::kFailureShownMs + 1000);
        QVERIFY2(Sleeps("after an apply"), qPrintable(figures_.join(", ")));

        QVERIFY(session_->Program()->state() == QProcess::Running);
        QCOMPARE(session_->QuitProgram(), 0);
    }
};

QTEST_GUILESS_MAIN(IdleE2eTest)
#include "IdleE2eTest.moc"
