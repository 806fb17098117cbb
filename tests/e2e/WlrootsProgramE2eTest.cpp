// Profiles that follow the application in front on a wlroots compositor, through the real
// program: Brevak-10800dpi on the virtual devices, its window on an X server (as under
// XWayland), WAYLAND_DISPLAY naming a headless sway run as an unprivileged user, no
// XDG_CURRENT_DESKTOP or XDG_SESSION_TYPE (as sway and river often leave them), a private
// session bus. The rules are set with brevakctl apps; swaymsg moves the focus between foot
// windows; brevakctl profiles, the wire log and the program's trace show what it did.
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "../app/PrivateSessionBus.h"
#include "E2eSupport.h"
#include "FollowingProgram.h"
#include "QuickFocus.h"
#include "RulesWindow.h"
#include "SwaySupport.h"
#include "ThreadWakeups.h"
#include "platform/focus/WlrootsToplevelSource.h"

using brevak::e2e::E2eSession;
using brevak::e2e::Backend;
using brevak::e2e::CurrentLine;
using brevak::e2e::Switches;
using brevak::e2e::Uploads;
using brevak::e2e::StopProcess;
using brevak::e2e::SwayCompositor;
using brevak::test::PrivateSessionBus;

class WlrootsProgramE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<SwayCompositor> sway_;
    std::unique_ptr<E2eSession> session_;
    QProcess tray_;
    // Stays 0 when trayer is not installed, and the rules window test then skips instead of
    // failing.
    unsigned long trayWindow_ = 0;

    std::string Pid() const { return std::to_string(session_->Program()->processId()); }
    // The id of the program's thread of this name; empty when there is none.
    std::string ThreadId(const std::string& name) const
    {
        // Linux keeps one directory per thread here, named after the thread id, with the thread's
        // name in comm. The kernel cuts that name to 15 characters, so a longer argument would
        // never match.
        for (const auto& t : std::filesystem::directory_iterator("/proc/" + Pid() + "/task")) {
            std::string comm;
            std::getline(std::ifstream(t.path() / "comm"), comm);
            if (comm == name)
                return t.path().filename().string();
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        if (const QString missing = SwayCompositor::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        if (QStandardPaths::findExecutable("dbus-run-session").isEmpty())
            QSKIP("dbus-run-session is not installed (scripts/deps)");
        bus_ = std::make_unique<PrivateSessionBus>();
        if (bus_->Address().isEmpty())
            QSKIP("no private session bus");
        sway_ = std::make_unique<SwayCompositor>();
        const QString failed = sway_->Start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        for (const char* id : {"alpha", "beta", "gamma"}) QVERIFY2(sway_->Open(id), id);
        // gamma gets no rule, so the first switching test can expect the default line.
        QVERIFY(sway_->Focus("gamma"));

        session_ = std::make_unique<E2eSession>();
        if (!session_->Error().isEmpty())
            QSKIP(qPrintable(session_->Error()));
        // The environment is set before StartProgram because a process receives it when it is
        // started.
        session_->SetEnvironment("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
        session_->SetEnvironment("WAYLAND_DISPLAY", sway_->WaylandDisplay());
        session_->SetEnvironment("XDG_SESSION_TYPE", "");
        session_->SetEnvironment("BREVAK_TRACE", "1");
        QVERIFY(brevak::e2e::PrepareFollowedLines(*session_));
        if (!QStandardPaths::findExecutable("trayer").isEmpty())
            trayWindow_ = brevak::e2e::StartTrayHost(*session_, tray_);
        QVERIFY2(session_->StartProgram(), qPrintable(session_->Error()));
        // The rules are set only after the program has reported its backend, so setting them does
        // not race with its start.
        QVERIFY2(QTest::qWaitFor(
                     [this] {
                         return session_->ProgramStderr().contains(
                             "Focus backend: wlroots (following sway)");
                     },
                     15000),
                 session_->ProgramStderr().right(1500).constData());
        QVERIFY(brevak::e2e::SetAlphaBetaRules(*session_));
    }

    void cleanupTestCase()
    {
        // Qt Test calls this even when initTestCase skipped or failed, so session_ can still be
        // null. The program quits before sway and the bus go, or it could see its compositor
        // vanish while shutting down.
        if (session_)
            session_->QuitProgram();
        StopProcess(tray_);
        session_.reset();
        sway_.reset();
        bus_.reset();
    }

    void TheBackendIsNamedInWords()
    {
        QCOMPARE(Backend(*session_), QString("wlroots: following sway"));
        QByteArray out;
        QCOMPARE(session_->Ctl({"apps"}, &out), 0);
        // Without the word, indexOf gives -1, mid then returns the whole output and the check
        // below fails with it printed.
        const QByteArray line = out.mid(out.indexOf("Backend: "));
        // The line break or closing bracket must follow directly, so a state with more text after
        // sway does not pass.
        QVERIFY2(line.startsWith("Backend: wlroots") &&
                     (line.contains("following sway\n") || line.contains("following sway)\n")),
                 out.constData());
    }

    // The rules window offers the applications with a window open on the compositor.
    void TheRulesWindowOffersTheOpenApplications()
    {
        if (!trayWindow_)
            QSKIP("trayer is not installed (scripts/deps)");
        const auto seen = brevak::e2e::OpenRulesWindow(*session_, trayWindow_);
        QVERIFY2(seen.window, session_->ProgramStderr().right(800).constData());
        if (!qEnvironmentVariable("BREVAK_E2E_SHOTS").isEmpty())
            seen.picture.save(qEnvironmentVariable("BREVAK_E2E_SHOTS") + "/rules-window-sway.png");
        for (const char* app : {"alpha", "beta", "gamma"})
            QVERIFY2(seen.offered.count(app) == 1, qPrintable(seen.offered.join(',')));
        // Passes once a short search no longer finds the window, so the next test starts without
        // it.
        QVERIFY(QTest::qWaitFor(
            [&] { return !session_->WaitForWindow("^Profiles for applications$", 100); }, 5000));
    }

    void EachApplicationTakesItsLineAndOneWithoutARuleTheDefault()
    {
        QCOMPARE(CurrentLine(*session_), 1);
        int uploads = Uploads(*session_);
        QVERIFY(sway_->Focus("alpha"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(Uploads(*session_) > uploads, 15000);
        // The count is read again after the switch, so the upload already seen for alpha does not
        // satisfy the wait for beta.
        uploads = Uploads(*session_);
        QVERIFY(sway_->Focus("beta"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 3, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(Uploads(*session_) > uploads, 15000);
        QVERIFY(sway_->Focus("gamma"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 1, 15000);
        QTRY_VERIFY(session_->ProgramStderr().contains(
            "Application in front \"gamma\": profile 1 (the default)"));
    }

    void FiveQuickFocusChangesSwitchOnce()
    {
        // Lets a switch still under way from the test before finish, so it is not counted below.
        QTest::qWait(800);
        const int before = Switches(*session_);
        const qint64 longestGap =
            brevak::e2e::FocusQuickly(QStringList{"alpha", "beta", "alpha", "beta", "alpha"},
                                      [this](const QString& id) { return sway_->Focus(id); });
        QVERIFY(longestGap >= 0);
        // A gap this long may let a focus in between settle and rightly cause a switch, so the
        // count of one would no longer hold.
        if (longestGap >= brevak::e2e::kQuickGapMs)
            QSKIP("the machine is too slow for focus changes quicker than the settle wait");
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 2, 15000);
        // An extra switch could come late, so the count is read only after another second.
        QTest::qWait(1000);
        QCOMPARE(Switches(*session_) - before, 1);
    }

    // Nothing changes: the program, backend thread included, sleeps.
    void IdleForTenSecondsWakesAtMostFiveTimes()
    {
        // The last switch's upload and its balloon (shown for 4 s) are over.
        QTest::qWait(5000);
        const std::string backendThread = ThreadId(brevak::kWlrootsThreadName);
        QVERIFY2(!backendThread.empty(), "no backend thread");
        const auto before = brevak::e2e::ThreadSwitches(Pid());
        QThread::sleep(10);
        const auto after = brevak::e2e::ThreadSwitches(Pid());
        const long wakeups = brevak::e2e::WakeupsBetween(before, after);
        const long backend = after.at(backendThread) - before.at(backendThread);
        qInfo("wakeups in 10 s: %ld, of them the backend's thread %ld", wakeups, backend);
        // The limit of five is for the whole program; the backend's own thread may not wake at
        // all, so a periodic timeout in it would fail here.
        QCOMPARE(backend, 0L);
        QVERIFY2(wakeups <= 5, qPrintable(QString::number(wakeups)));
    }

    // Last: sway goes away; the program keeps running and says it no longer follows.
    void TheCompositorGoingAwayIsToldAndTheProgramRuns()
    {
        sway_->Kill();
        QTRY_COMPARE_WITH_TIMEOUT(Backend(*session_),
                                  QString("wlroots: stopped following sway: the compositor went "
                                          "away"),
                                  15000);
        QCOMPARE(session_->Program()->state(), QProcess::Running);
        // The line was 2 with alpha in front, so reaching 3 shows that a manual switch still takes
        // effect without a compositor.
        QCOMPARE(session_->Ctl({"switch", "3"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 3, 15000);
    }
};

QTEST_MAIN(WlrootsProgramE2eTest)
#include "WlrootsProgramE2eTest.moc"
