#include "services/ActiveAppSwitcher.h"

#include <algorithm>

#include "platform/Trace.h"

namespace brevak {

ActiveAppSwitcher::ActiveAppSwitcher(SwitchTimer& timer, AppSwitchHooks hooks,
                                     std::vector<std::string> ownIds, int ownPid)
    : timer_(timer), hooks_(std::move(hooks)), ownIds_(std::move(ownIds)), ownPid_(ownPid)
{
}

ActiveAppSwitcher::~ActiveAppSwitcher()
{
    timer_.Stop();
}

void ActiveAppSwitcher::SetRules(AppRules rules)
{
    rules_ = std::move(rules);
    if (!rules_.enabled) {
        timer_.Stop();
        pending_ = settling_ = false;
    }
}

bool ActiveAppSwitcher::IsOwnWindow(const ActiveApplication& app) const
{
    if (ownPid_ > 0 && app.pid == ownPid_)
        return true;
    return std::any_of(ownIds_.begin(), ownIds_.end(),
                       [&](const std::string& id) { return AppIdMatches(id, app); });
}

void ActiveAppSwitcher::OnActiveApplication(const ActiveApplication& app)
{
    if (!rules_.enabled)
        return;
    // Opening our own window to edit must not pull the profile away under the user. A window
    // manager reports no window for a moment while the focus moves to it: that "desktop" is
    // dropped, or it would settle to the default line behind our window.
    if (IsOwnWindow(app)) {
        if (settling_ && front_.names.empty()) {
            timer_.Stop();
            pending_ = settling_ = false;
        }
        return;
    }
    front_ = app;
    pending_ = true;
    settling_ = true;
    timer_.Start(kSettle, [this] { Settled(); });
}

void ActiveAppSwitcher::SetUploadRunning(bool running)
{
    const bool ended = uploadRunning_ && !running;
    uploadRunning_ = running;
    // A newer application still settling decides by itself when its wait ends.
    if (ended && pending_ && !settling_)
        Decide();
}

void ActiveAppSwitcher::Settled()
{
    settling_ = false;
    if (!uploadRunning_)
        Decide();
}

void ActiveAppSwitcher::Decide()
{
    pending_ = false;
    AppSwitch s;
    const AppRule* rule = RuleForApplication(rules_, front_);
    s.line = rule ? rule->line : rules_.defaultLine;
    s.byRule = rule != nullptr;
    for (const std::string& name : front_.names) {
        if (!NormalizedAppId(name).empty()) {
            s.app = name;
            break;
        }
    }
    if (s.line == 0 || s.line == hooks_.currentLine())
        return;
    if (s.line > hooks_.lineCount()) {
        Trace("Active application %s: profile line %d is not in the list", s.app.c_str(), s.line);
        return;
    }
    const bool edits = hooks_.hasUnappliedChanges();
    if (edits || hooks_.modalDialogOpen()) {
        const AppSwitchHeld held =
            edits ? AppSwitchHeld::UnappliedChanges : AppSwitchHeld::ModalDialog;
        if (heldTold_ != held && hooks_.tellHeld)
            hooks_.tellHeld(held, s);
        heldTold_ = held;
        return;
    }
    heldTold_.reset();
    Trace("Active application %s: switching to profile line %d", s.app.c_str(), s.line);
    hooks_.switchAndUpload(s);
}

}  // namespace brevak
