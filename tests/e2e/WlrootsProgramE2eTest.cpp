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
#include "QuickFocus.h"
#include "RulesWindow.h"
#include "SwaySupport.h"
#include "ThreadWakeups.h"
#include "platform/focus/WlrootsToplevelSource.h"

using brevak::e2e::E2eSession;
using brevak::e2e::StopProcess;
using brevak::e2e::SwayCompositor;
using brevak::test::PrivateSessionBus;

class WlrootsProgramE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<SwayCompositor> sway_;
    std::unique_ptr<E2eSession> session_;
    QProcess tray_;
    unsigned long trayWindow_ = 0;

    int CurrentLine()
    {
        QByteArray out;
        if (session_->Ctl({"profiles", "--json"}, &out) != 0)
            return 0;
        return QJsonDocument::fromJson(out).object().value("current").toInt();
    }
    int Switches() { return int(session_->ProgramStderr().count("switching to profile line")); }
    int Uploads() const { return int(session_->WireLines("set_feature", {}, "10800").size()); }
    // brevakctl apps --json's backend and its state as "word: state", whether the state comes in
    // the same field or in backendStatus beside it.
    QString Backend()
    {
        QByteArray out;
        session_->Ctl({"apps", "--json"}, &out);
        const QJsonObject apps = QJsonDocument::fromJson(out).object();
        const QString status = apps.value("backendStatus").toString();
        return apps.value("backend").toString() + (status.isEmpty() ? "" : ": " + status);
    }
    std::string Pid() const { return std::to_string(session_->Program()->processId()); }
    // The id of the program's thread of this name; empty when there is none.
    std::string ThreadId(const std::string& name) const
    {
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
        QVERIFY(sway_->Focus("gamma"));

        session_ = std::make_unique<E2eSession>();
        if (!session_->Error().isEmpty())
            QSKIP(qPrintable(session_->Error()));
        session_->SetEnvironment("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
        session_->SetEnvironment("WAYLAND_DISPLAY", sway_->WaylandDisplay());
        session_->SetEnvironment("XDG_SESSION_TYPE", "");
        session_->SetEnvironment("BREVAK_TRACE", "1");
        for (const char* line : {"2", "3"}) {
            QCOMPARE(session_->Ctl({"switch", line}), 0);
            QCOMPARE(
                session_->Ctl({"set", "dpi", "1", line == QLatin1String("2") ? "800" : "1600"}), 0);
        }
        QCOMPARE(session_->Ctl({"switch", "1"}), 0);
        if (!QStandardPaths::findExecutable("trayer").isEmpty())
            trayWindow_ = brevak::e2e::StartTrayHost(*session_, tray_);
        QVERIFY2(session_->StartProgram(), qPrintable(session_->Error()));
        QVERIFY2(QTest::qWaitFor(
                     [this] {
                         return session_->ProgramStderr().contains(
                             "Focus backend: wlroots (following sway)");
                     },
                     15000),
                 session_->ProgramStderr().right(1500).constData());
        QCOMPARE(session_->Ctl({"apps", "set", "alpha", "2"}), 0);
        QCOMPARE(session_->Ctl({"apps", "set", "beta", "3"}), 0);
        QCOMPARE(session_->Ctl({"apps", "default", "1"}), 0);
    }

    void cleanupTestCase()
    {
        if (session_)
            session_->QuitProgram();
        StopProcess(tray_);
        session_.reset();
        sway_.reset();
        bus_.reset();
    }

    void TheBackendIsNamedInWords()
    {
        QCOMPARE(Backend(), QString("wlroots: following sway"));
        QByteArray out;
        QCOMPARE(session_->Ctl({"apps"}, &out), 0);
        const QByteArray line = out.mid(out.indexOf("Backend: "));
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
        QVERIFY(QTest::qWaitFor(
            [&] { return !session_->WaitForWindow("^Profiles for applications$", 100); }, 5000));
    }

    void EachApplicationTakesItsLineAndOneWithoutARuleTheDefault()
    {
        QCOMPARE(CurrentLine(), 1);
        int uploads = Uploads();
        QVERIFY(sway_->Focus("alpha"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(), 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(Uploads() > uploads, 15000);
        uploads = Uploads();
        QVERIFY(sway_->Focus("beta"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(), 3, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(Uploads() > uploads, 15000);
        QVERIFY(sway_->Focus("gamma"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(), 1, 15000);
        QTRY_VERIFY(session_->ProgramStderr().contains(
            "Application in front \"gamma\": profile 1 (the default)"));
    }

    void FiveQuickFocusChangesSwitchOnce()
    {
        QTest::qWait(800);
        const int before = Switches();
        const qint64 longestGap =
            brevak::e2e::FocusQuickly(QStringList{"alpha", "beta", "alpha", "beta", "alpha"},
                                      [this](const QString& id) { return sway_->Focus(id); });
        QVERIFY(longestGap >= 0);
        if (longestGap >= brevak::e2e::kQuickGapMs)
            QSKIP("the machine is too slow for focus changes quicker than the settle wait");
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(), 2, 15000);
        QTest::qWait(1000);
        QCOMPARE(Switches() - before, 1);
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
        QCOMPARE(backend, 0L);
        QVERIFY2(wakeups <= 5, qPrintable(QString::number(wakeups)));
    }

    // Last: sway goes away; the program keeps running and says it no longer follows.
    void TheCompositorGoingAwayIsToldAndTheProgramRuns()
    {
        sway_->Kill();
        QTRY_COMPARE_WITH_TIMEOUT(Backend(),
                                  QString("wlroots: stopped following sway: the compositor went "
                                          "away"),
                                  15000);
        QCOMPARE(session_->Program()->state(), QProcess::Running);
        QCOMPARE(session_->Ctl({"switch", "3"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(), 3, 15000);
    }
};

QTEST_MAIN(WlrootsProgramE2eTest)
#include "WlrootsProgramE2eTest.moc"
