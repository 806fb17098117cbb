// The real program on a real KDE or GNOME compositor: Brevak-10800dpi on the virtual devices,
// its window on an X server (as under XWayland), the desktop's session bus and Wayland display,
// XDG_CURRENT_DESKTOP naming the desktop. Rules alpha -> 2 and beta -> 3 are set with brevakctl;
// the focus is moved between windows of those app ids and a third without a rule.
#pragma once

#include <QtTest>
#include <algorithm>

#include "E2eSupport.h"
#include "FollowingProgram.h"
#include "RealDesktopSupport.h"

namespace brevak::e2e {

class RealDesktopProgram {
public:
    explicit RealDesktopProgram(RealDesktop::Kind kind) : kind_(kind) {}

    // initTestCase: skips when the desktop is not installed.
    void Start()
    {
        if (const QString missing = RealDesktop::Missing(kind_); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        desktop_ = std::make_unique<RealDesktop>(kind_);
        const QString failed = desktop_->Start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        for (const char* id : {"alpha", "beta", "gamma"})
            QVERIFY2(desktop_->Open(id), desktop_->Log().right(1500).constData());
        QVERIFY(desktop_->Focus("gamma"));

        session_ = std::make_unique<E2eSession>();
        if (!session_->Error().isEmpty())
            QSKIP(qPrintable(session_->Error()));
        session_->SetEnvironment("DBUS_SESSION_BUS_ADDRESS", desktop_->BusAddress());
        session_->SetEnvironment("WAYLAND_DISPLAY", desktop_->WaylandDisplay());
        session_->SetEnvironment("XDG_CURRENT_DESKTOP", desktop_->CurrentDesktop());
        session_->SetEnvironment("XDG_SESSION_TYPE", "wayland");
        session_->SetEnvironment("BREVAK_TRACE", "1");
        QVERIFY(PrepareFollowedLines(*session_));
        QVERIFY2(session_->StartProgram(), qPrintable(session_->Error()));
        QVERIFY(SetAlphaBetaRules(*session_));
    }

    // cleanupTestCase: nothing stays behind.
    void Stop()
    {
        if (session_)
            session_->QuitProgram();
        session_.reset();
        desktop_.reset();
    }

    // The status waits for the desktop's part until it has reported; then each application takes
    // its line and one without a rule the default.
    void FollowsOnlyOnceReported(const QString& waiting, const QString& following)
    {
        QCOMPARE(Backend(*session_), waiting);
        QCOMPARE(CurrentLine(*session_), 1);
        QVERIFY(desktop_->Focus("alpha"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 2, 15000);
        QCOMPARE(Backend(*session_), following);
        QVERIFY(desktop_->Focus("beta"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 3, 15000);
        QVERIFY(desktop_->Focus("gamma"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 1, 15000);
        QTRY_VERIFY(session_->ProgramStderr().contains(
            "Application in front \"gamma\": profile 1 (the default)"));
    }

    // From the compositor's focus change to the program's switch, as its trace shows it; the
    // median of `rounds` alternations between alpha and beta, printed for the notes.
    void MedianFocusToSwitch(int rounds)
    {
        std::vector<qint64> ms;
        for (int i = 0; i < rounds; ++i) {
            QTest::qWait(400);
            const char* id = i % 2 ? "beta" : "alpha";
            const qsizetype before = session_->ProgramStderr().count("switching to profile line");
            QElapsedTimer t;
            t.start();
            QVERIFY(desktop_->Focus(id));
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return session_->ProgramStderr().count("switching to profile line") > before;
                },
                15000));
            ms.push_back(t.elapsed());
        }
        std::sort(ms.begin(), ms.end());
        qInfo("focus to switch on %s: median %lld ms of %d (%lld to %lld)",
              qPrintable(desktop_->CurrentDesktop()), static_cast<long long>(ms[ms.size() / 2]),
              rounds, static_cast<long long>(ms.front()), static_cast<long long>(ms.back()));
    }

private:
    RealDesktop::Kind kind_;
    std::unique_ptr<RealDesktop> desktop_;
    std::unique_ptr<E2eSession> session_;
};

}  // namespace brevak::e2e
