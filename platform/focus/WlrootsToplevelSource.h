// The active application on wlroots compositors (sway, Hyprland, labwc, ...): a Wayland
// connection of its own binds zwlr_foreign_toplevel_manager_v1 and follows each toplevel's app id
// and activated state. Event-driven: its thread sleeps until the compositor sends something.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/focus/ActiveWindowSource.h"
#include "platform/focus/ToplevelTracker.h"
#include "platform/focus/WatcherThread.h"

namespace brevak {

// Why the backend was not started on a compositor that lacks the global.
inline constexpr const char* kNoForeignToplevel =
    "this compositor does not offer the foreign-toplevel protocol";

// The backend thread's name, as /proc shows it.
inline constexpr const char* kWlrootsThreadName = "wlroots-focus";

class WlrootsToplevelSource final : public ActiveWindowSource {
public:
    // Connects to `display` (empty: $WAYLAND_DISPLAY; a name in $XDG_RUNTIME_DIR or a path) and
    // starts following on a thread of its own, which calls `report` for each change of the
    // activated toplevel. Null with `why` when there is no compositor or it lacks the global
    // (kNoForeignToplevel).
    static std::unique_ptr<WlrootsToplevelSource> Start(const std::string& display,
                                                        ActiveAppCallback report, std::string& why);
    ~WlrootsToplevelSource() override;  // wakes and joins the thread, closes the connection

    FocusBackendKind Kind() const override { return FocusBackendKind::Wlroots; }
    // False once the compositor went away or withdrew the protocol.
    bool Following() const override;
    std::string State() const override;
    // The compositor's name ("sway"), or why following stopped.
    std::string Detail() const override;
    std::vector<ActiveApplication> OpenApplications() const override;

    struct Wayland;  // the connection and its protocol objects

private:
    WlrootsToplevelSource(std::unique_ptr<Wayland> wayland, ActiveAppCallback report);
    void Run();
    void Stopped(const std::string& why);

    std::unique_ptr<Wayland> w_;
    ActiveAppCallback report_;
    mutable std::mutex mutex_;  // guards the tracker (filled on the thread) and stopped_
    std::string stopped_;
    WatcherThread watcher_;  // last: it ends before what its thread uses
};

}  // namespace brevak
