// A tray host (Debian's trayer) on an E2eSession's X server, and the program's menu in it.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "E2eSupport.h"

namespace brevak::e2e {

class TrayHost {
public:
    // Empty when trayer is installed; else what is missing (for QSKIP).
    static QString Missing()
    {
        return QStandardPaths::findExecutable("trayer").isEmpty()
                   ? QStringLiteral("trayer is not installed (scripts/deps)")
                   : QString();
    }

    explicit TrayHost(E2eSession& session) : session_(session) {}
    ~TrayHost() { StopProcess(tray_); }
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    // Starts trayer; its window, 0 when it did not come.
    unsigned long Start() { return window_ = StartTrayHost(session_, tray_); }
    unsigned long Window() const { return window_; }

    // Opens the icon's menu (a right click at the tray's right end, where the icon sits); false
    // when no menu came.
    bool OpenMenu()
    {
        const QRect at = session_.WindowRect(window_);
        const int before = static_cast<int>(session_.VisibleTopLevels().size());
        session_.ClickScreen(at.topLeft() + QPoint(at.width() - 12, at.height() / 2), 3);
        return QTest::qWaitFor(
            [&] { return session_.VisibleTopLevels().size() > before; }, 15000);
    }
    // Chooses the menu's `n`-th item from its end (1: Exit, 2: the rules window): Up from no
    // item reaches the last one, Return takes it.
    void ChooseFromEnd(int n)
    {
        QTest::qWait(500);
        for (int k = 0; k < n; ++k) session_.Key(QStringLiteral("Up"));
        session_.Key(QStringLiteral("Return"));
    }
    void ChooseLastItem() { ChooseFromEnd(1); }

private:
    E2eSession& session_;
    QProcess tray_;
    unsigned long window_ = 0;
};

}  // namespace brevak::e2e
