/*
 * Turns per-window protocol events into a single answer: which application is in front. AppId and
 * State only store pending values; Done applies them together, so a half-sent update is never
 * visible to TakeChange or OpenApplications. One rising counter stamps both arrivals and
 * activations, giving the order of the list and the choice among several activated toplevels.
 * Events for an id that was not added, or is closed already, are ignored.
 */
#include "platform/focus/ToplevelTracker.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace brevak {
namespace {

constexpr std::uint32_t kStateActivated = 2;  // zwlr_foreign_toplevel_handle_v1.state.activated

}  // namespace

void ToplevelTracker::Added(Id id)
{
    // The whole record is replaced, so a reused id inherits neither the old app id nor pending
    // values.
    toplevels_[id] = Toplevel{++counter_, {}, false, {}, {}, 0};
}

void ToplevelTracker::AppId(Id id, std::string_view appId)
{
    if (auto it = toplevels_.find(id); it != toplevels_.end())
        it->second.pendingAppId = CleanReportedName(appId);
}

void ToplevelTracker::State(Id id, const void* states, std::size_t bytes)
{
    auto it = toplevels_.find(id);
    if (it == toplevels_.end())
        return;
    bool activated = false;
    const auto* at = static_cast<const unsigned char*>(states);
    // Copied out value by value, since the bytes need not be aligned. With 10 bytes, offsets 0 and
    // 4 are read and the last two bytes are left.
    for (std::size_t i = 0; states && i + sizeof(std::uint32_t) <= bytes;
         i += sizeof(std::uint32_t)) {
        std::uint32_t value = 0;
        std::memcpy(&value, at + i, sizeof value);
        activated |= value == kStateActivated;
    }
    // Each event replaces the whole set: one without the activated value, even an empty one, means
    // deactivated.
    it->second.pendingActivated = activated;
}

void ToplevelTracker::Done(Id id)
{
    auto it = toplevels_.find(id);
    if (it == toplevels_.end())
        return;
    Toplevel& t = it->second;
    if (t.pendingAppId)
        t.appId = *std::exchange(t.pendingAppId, std::nullopt);
    if (t.pendingActivated) {
        const bool now = *std::exchange(t.pendingActivated, std::nullopt);
        // Only a change from inactive to active gets a new stamp. If A was activated at 3 and B at
        // 4, A merely repeating its state keeps 3, and B stays in front.
        if (now && !t.activated)
            t.activatedAt = ++counter_;
        t.activated = now;
    }
}

void ToplevelTracker::Closed(Id id)
{
    toplevels_.erase(id);
}

std::optional<ActiveApplication> ToplevelTracker::TakeChange()
{
    // A compositor should activate one toplevel at a time; of several, the latest counts.
    const Toplevel* front = nullptr;
    for (const auto& [id, t] : toplevels_)
        if (t.activated && (!front || t.activatedAt > front->activatedAt))
            front = &t;
    const std::string appId = front ? front->appId : std::string();
    // reported_ starts without a value, which differs even from "", so the first call returns a
    // result even when nothing is activated.
    if (reported_ == appId)
        return std::nullopt;
    reported_ = appId;
    ActiveApplication app;
    if (!appId.empty())
        app.names.push_back(appId);
    return app;
}

std::vector<ActiveApplication> ToplevelTracker::OpenApplications() const
{
    std::vector<const Toplevel*> ordered;
    for (const auto& [id, t] : toplevels_)
        if (!ActiveApplication{{t.appId}, 0}.Empty())
            ordered.push_back(&t);
    std::sort(ordered.begin(), ordered.end(),
              [](const Toplevel* a, const Toplevel* b) { return a->order < b->order; });
    std::vector<ActiveApplication> apps;
    // The views point into the strings held by toplevels_, which does not change during this call.
    std::set<std::string_view> seen;
    for (const Toplevel* t : ordered)
        if (seen.insert(t->appId).second)
            apps.push_back(ActiveApplication{{t->appId}, 0});
    return apps;
}

}  // namespace brevak
