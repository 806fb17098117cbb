// An ActiveAppFollower for the focus tests whose hooks only record: the switches it made, the
// reports that reached it, and the current line it keeps (nothing is uploaded).
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/ActiveAppFollower.h"

namespace brevak::e2e {

struct FollowerProbe {
    explicit FollowerProbe(int lines = 3)
    {
        AppSwitchHooks hooks;
        hooks.currentLine = [this] { return current; };
        hooks.lineCount = [lines] { return lines; };
        hooks.hasUnappliedChanges = [] { return false; };
        hooks.modalDialogOpen = [] { return false; };
        hooks.switchAndUpload = [this](const AppSwitch& s) {
            switches.push_back(s);
            current = s.line;
        };
        follower = std::make_unique<ActiveAppFollower>(hooks);
        QObject::connect(follower.get(), &ActiveAppFollower::ActiveApplicationReported,
                         [this](const QStringList& names) { reports << names; });
    }
    // Each switch as "line:application".
    QStringList Switched() const
    {
        QStringList out;
        for (const AppSwitch& s : switches)
            out << QString::number(s.line) + ":" + QString::fromStdString(s.app);
        return out;
    }
    void Forget()
    {
        switches.clear();
        reports.clear();
    }

    std::vector<AppSwitch> switches;
    QList<QStringList> reports;
    int current = 1;
    std::unique_ptr<ActiveAppFollower> follower;
};

}  // namespace brevak::e2e
