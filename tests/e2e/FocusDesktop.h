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
        for (QProcess* p : {&clock_, &eyes_, &wm_}) StopProcess(*p);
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
        // Clients mapped while openbox takes the screen over may stay unmanaged: they start
        // once it tells the desktops it manages.
        QDeadlineTimer managing(kPatienceMs);
        while (!session_.Xdotool({"get_num_desktops"})) {
            if (managing.hasExpired() || wm_.state() == QProcess::NotRunning)
                return QStringLiteral("openbox did not take the screen: ") +
                       QString::fromLocal8Bit(wm_.readAllStandardError()).simplified();
            QTest::qWait(100);
        }
        eyes = Client(eyes_, "xeyes");
        clock = Client(clock_, "xclock");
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

    // Starts `program` in `process` and waits for its window; a client without a window after
    // a while is started again.
    QString Client(QProcess& process, const QString& program)
    {
        QString out;
        QDeadlineTimer deadline(kPatienceMs);
        while (!deadline.hasExpired()) {
            StopProcess(process);
            // Xt clients refuse the focus unless told, and openbox activates no such window.
            process.start(program, {"-xrm", program + ".input: true"});
            QDeadlineTimer attempt(kPatienceMs / 3);
            while (!attempt.hasExpired()) {
                session_.Xdotool({"search", "--onlyvisible", "--class", program}, &out);
                if (!out.trimmed().isEmpty())
                    return out.trimmed().section('\n', 0, 0);
                QTest::qWait(100);
            }
        }
        return {};
    }

    E2eSession& session_;
    QProcess wm_, eyes_, clock_;
};

}  // namespace brevak::e2e
