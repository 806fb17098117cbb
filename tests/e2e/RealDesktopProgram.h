// The real program on a real KDE or GNOME compositor: Brevak-10800dpi on the virtual devices,
// its window on an X server (as under XWayland), the desktop's session bus and Wayland display,
// XDG_CURRENT_DESKTOP naming the desktop. Rules alpha -> 2 and beta -> 3 are set with brevakctl;
// the focus is moved between windows of those app ids and a third without a rule.
#pragma once

#include <QtTest>
#include <algorithm>

#include "E2eSupport.h"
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
        for (const char* line : {"2", "3"}) {
            QCOMPARE(session_->Ctl({"switch", line}), 0);
            QCOMPARE(
                session_->Ctl({"set", "dpi", "1", line == QLatin1String("2") ? "800" : "1600"}), 0);
        }
        QCOMPARE(session_->Ctl({"switch", "1"}), 0);
        QVERIFY2(session_->StartProgram(), qPrintable(session_->Error()));
        QCOMPARE(session_->Ctl({"apps", "set", "alpha", "2"}), 0);
        QCOMPARE(session_->Ctl({"apps", "set", "beta", "3"}), 0);
        QCOMPARE(session_->Ctl({"apps", "default", "1"}), 0);
    }

    // cleanupTestCase: nothing stays behind.
    void Stop()
    {
        if (session_)
            session_->QuitProgram();
        session_.reset();
        desktop_.reset();
    }

    // brevakctl apps --json's backend and its state as "word: state".
    QString Backend()
    {
        QByteArray out;
        session_->Ctl({"apps", "--json"}, &out);
        const QJsonObject apps = QJsonDocument::fromJson(out).object();
        const QString status = apps.value("backendStatus").toString();
        return apps.value("backend").toString() + (status.isEmpty() ? "" : ": " + status);
    }

    int CurrentLine()
    {
        QByteArray out;
        if (session_->Ctl({"profiles", "--json"}, &out) != 0)
            return 0;
        return QJsonDocument::fromJson(out).object().value("current").toInt();
    }

    // The status waits for the desktop's part until it has reported; then each application takes
    // its line and one without a rule the default.
    void FollowsOnlyOnceReported(const QString& waiting, const QString& following)
    {
        QCOMPARE(Backend(), waiting);
        QCOMPARE(CurrentLine(), 1);
        QVERIFY(desktop_->Focus("alpha"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(), 2, 15000);
        QCOMPARE(Backend(), following);
        QVERIFY(desktop_->Focus("beta"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(), 3, 15000);
        QVERIFY(desktop_->Focus("gamma"));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(), 1, 15000);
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
