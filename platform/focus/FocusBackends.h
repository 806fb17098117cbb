// The choice of the active-application backend for this desktop, and starting it.
#pragma once

#include <memory>
#include <string>

#include "platform/focus/ActiveWindowSource.h"

namespace brevak {

// What the choice looks at; Detect() reads it from this session.
struct FocusDesktop {
    std::string sessionType;     // $XDG_SESSION_TYPE
    std::string currentDesktop;  // $XDG_CURRENT_DESKTOP
    bool hasDisplay = false;     // $DISPLAY set
    bool hasWayland = false;     // $WAYLAND_DISPLAY set

    static FocusDesktop Detect();
};

// KDE Plasma (Wayland or X11) takes the KWin script; GNOME on Wayland the Shell extension; any
// other Wayland display the wlroots foreign-toplevel protocol (whether the compositor offers it
// is told at start); any other X11 session the root window's _NET_ACTIVE_WINDOW; anything else
// nothing (a user's script may report). Under Wayland the X11 backend would see only XWayland
// windows.
FocusBackendKind ChooseFocusBackend(const FocusDesktop& desktop);
// "x11", "kwin", "gnome", "wlroots", "manual".
const char* FocusBackendName(FocusBackendKind kind);

struct FocusStartConfig {
    std::string display;         // X11: empty for $DISPLAY
    std::string waylandDisplay;  // wlroots: empty for $WAYLAND_DISPLAY
    std::string busAddress;      // KWin, GNOME: empty for this session's bus
    std::string kwinScriptPath;  // the shipped KWin script
};

// Starts the backend. Never null: when the chosen one cannot start, a manual one whose State()
// says why. `report` is called on the backend's own thread (X11 and wlroots: the others report
// over the session bus to the program's service).
std::unique_ptr<ActiveWindowSource> StartFocusBackend(FocusBackendKind kind,
                                                      const FocusStartConfig& config,
                                                      ActiveAppCallback report);

// Chooses for `desktop` and starts; in an X11 session a KWin that will not load the script, or a
// Wayland display without the foreign-toplevel list, leaves the root window's property to follow.
std::unique_ptr<ActiveWindowSource> StartFocusBackend(const FocusDesktop& desktop,
                                                      const FocusStartConfig& config,
                                                      ActiveAppCallback report);

// Nothing follows the focus by itself: this desktop has no backend, or `failure` says why the
// chosen one could not start.
class ManualFocusSource final : public ActiveWindowSource {
public:
    explicit ManualFocusSource(std::string failure = {});
    FocusBackendKind Kind() const override { return FocusBackendKind::Manual; }
    bool Following() const override { return false; }
    std::string State() const override;
    std::string Detail() const override { return failure_; }

private:
    std::string failure_;
};

}  // namespace brevak
