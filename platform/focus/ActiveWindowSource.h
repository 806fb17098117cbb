// Where the active application comes from: one backend per desktop, chosen at start.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ActiveApplication.h"

namespace brevak {

enum class FocusBackendKind {
    X11,      // _NET_ACTIVE_WINDOW on the root window of an X11 session
    KWin,     // a KWin script (KDE Plasma, Wayland and X11) reports over the session bus
    Gnome,    // a GNOME Shell extension reports over the session bus
    Wlroots,  // the wlroots foreign-toplevel protocol (sway, Hyprland, labwc, ...)
    Manual,   // nothing follows the focus; a user's script may call SetActiveApplication
};

// Called for each window brought to the front; on the backend's own thread.
using ActiveAppCallback = std::function<void(const ActiveApplication&)>;

// A running backend. Destroying it stops it (and unloads what it loaded into the desktop).
class ActiveWindowSource {
public:
    virtual ~ActiveWindowSource() = default;
    virtual FocusBackendKind Kind() const = 0;
    // True while it follows the focus by itself; false when it waits for a desktop part the
    // user must enable, or cannot follow at all.
    virtual bool Following() const = 0;
    // One line for `brevakctl apps` and the window, in English (the window translates).
    virtual std::string State() const = 0;
    // Set up, and waiting for the desktop's part to report for the first time.
    virtual bool Waiting() const { return false; }
    // The state's varying part, for the window's own words: the X display, the GNOME Shell
    // extension enabled (or the one to enable), why the chosen backend could not start.
    virtual std::string Detail() const { return {}; }
    // The applications with a window open now, where the desktop tells (X11, wlroots); else
    // none.
    virtual std::vector<ActiveApplication> OpenApplications() const { return {}; }
    // The desktop's part reported an application over the session bus (SetActiveApplication).
    // UI thread.
    virtual void Reported() {}
};

}  // namespace brevak
