// Decides when the application in front makes another profile line current: it waits for the
// focus to settle, never starts while an upload runs or while the window holds unapplied edits
// or a modal dialog, and leaves the program's own windows alone. Qt-free; single-threaded (the
// caller's thread for every call and every callback).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "profile/AppMatch.h"
#include "profile/AppRules.h"

namespace brevak {

// A one-shot timer on the caller's thread.
class SwitchTimer {
public:
    virtual ~SwitchTimer() = default;
    // Calls `fire` once after `delay`; a new start replaces the one before.
    virtual void Start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void Stop() = 0;
};

// Why a line was taken, for the notification.
struct AppSwitch {
    int line = 0;         // 1..6
    std::string app;      // the application's first name, as reported (plain text)
    bool byRule = false;  // false: no rule named it and the default line was taken
};

enum class AppSwitchHeld { UnappliedChanges, ModalDialog };

struct AppSwitchHooks {
    std::function<int()> currentLine;  // 1..6; 0 when none
    std::function<int()> lineCount;    // lines of the profile list
    std::function<bool()> hasUnappliedChanges;
    std::function<bool()> modalDialogOpen;
    // Makes the line current and uploads it. The caller reports the upload's start and end
    // with SetUploadRunning.
    std::function<void(const AppSwitch&)> switchAndUpload;
    // A switch was held back; called once for each reason until a switch goes through again.
    std::function<void(AppSwitchHeld, const AppSwitch&)> tellHeld;
};

class ActiveAppSwitcher {
public:
    static constexpr std::chrono::milliseconds kSettle{300};

    // `ownIds`: the names of the program's own windows (WM_CLASS, desktop-file name);
    // `ownPid`: its process id. Borrows the timer.
    ActiveAppSwitcher(SwitchTimer& timer, AppSwitchHooks hooks, std::vector<std::string> ownIds,
                      int ownPid);
    ~ActiveAppSwitcher();

    void SetRules(AppRules rules);
    const AppRules& Rules() const { return rules_; }

    // A window came to the front. An application without names stands for the desktop.
    void OnActiveApplication(const ActiveApplication& app);
    // An upload began or ended (any upload: Apply in the window, or a switch of ours). A switch
    // that settled meanwhile is decided when it ends, for the newest application.
    void SetUploadRunning(bool running);

    bool IsOwnWindow(const ActiveApplication& app) const;
    // Something reported and not decided yet (settling, or waiting for an upload).
    bool Pending() const { return pending_; }

private:
    void Settled();
    void Decide();

    SwitchTimer& timer_;
    AppSwitchHooks hooks_;
    std::vector<std::string> ownIds_;
    int ownPid_;
    AppRules rules_;
    ActiveApplication front_;
    bool pending_ = false;
    bool settling_ = false;
    bool uploadRunning_ = false;
    std::optional<AppSwitchHeld> heldTold_;  // the last hold the user was told of
};

}  // namespace brevak
