// A small EWMH desktop for the focus tests: openbox with two client windows of different classes
// (xeyes, xclock) on an E2eSession's X server, and activation with xdotool.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "E2eSupport.h"

namespace brevak::e2e {

class FocusDesktop {
public:
    // Empty when the tools are there; else what is missing (for QSKIP).
    static QString Missing()
    {
        for (const char* tool : {"openbox", "xeyes", "xclock"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/deps)").arg(tool);
        return {};
    }

    explicit FocusDesktop(E2eSession& session) : session_(session) {}
    ~FocusDesktop()
    {
        for (QProcess* p : {&clock_, &eyes_, &wm_}) Stop(*p);
    }

    // Starts the window manager and the clients; empty when openbox activated a window, else
    // which step failed. A loaded machine may take seconds for each step.
    QString Start()
    {
        for (QProcess* p : {&wm_, &eyes_, &clock_})
            p->setProcessEnvironment(session_.Environment());
        wm_.start("openbox", {"--sm-disable"});
        if (!wm_.waitForStarted())
            return QStringLiteral("openbox did not start");
        // Xt clients refuse the focus unless told, and openbox activates no such window.
        eyes_.start("xeyes", {"-xrm", "xeyes.input: true"});
        clock_.start("xclock", {"-xrm", "xclock.input: true"});
        eyes = Window("xeyes");
        clock = Window("xclock");
        if (eyes.isEmpty() || clock.isEmpty())
            return QStringLiteral("no window of xeyes (%1) or xclock (%2)").arg(eyes, clock);
        // openbox may still be starting: the first activation tells when it manages windows.
        QDeadlineTimer deadline(kPatienceMs);
        while (!deadline.hasExpired()) {
            if (wm_.state() == QProcess::NotRunning)
                return QStringLiteral("openbox ended: ") +
                       QString::fromLocal8Bit(wm_.readAllStandardError()).simplified();
            if (Activate(clock))
                return {};
            QTest::qWait(100);
        }
        return QStringLiteral("openbox did not activate a window: ") +
               QString::fromLocal8Bit(wm_.readAllStandardError()).simplified();
    }
    // Waits until the window manager has made the window active.
    bool Activate(const QString& window)
    {
        return session_.Xdotool({"windowactivate", "--sync", window});
    }

    QString eyes, clock;  // the clients' X ids

private:
    static constexpr int kPatienceMs = 30000;

    QString Window(const QString& cls)
    {
        QString out;
        QDeadlineTimer deadline(kPatienceMs);
        while (!deadline.hasExpired()) {
            session_.Xdotool({"search", "--onlyvisible", "--class", cls}, &out);
            if (!out.trimmed().isEmpty())
                break;
            QTest::qWait(100);
        }
        return out.trimmed().section('\n', 0, 0);
    }
    static void Stop(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(3000);
        }
    }

    E2eSession& session_;
    QProcess wm_, eyes_, clock_;
};

}  // namespace brevak::e2e
