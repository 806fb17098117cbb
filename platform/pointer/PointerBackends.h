// The desktop pointer-settings backends and the choice between them at run time.
#pragma once

#include <memory>
#include <string>

#include "device/PointerSettings.h"

namespace brevak {

enum class PointerBackendKind { GSettings, Kde, X11, None };

// What the choice looks at; Detect() reads it from this session.
struct PointerDesktop {
    std::string currentDesktop;  // $XDG_CURRENT_DESKTOP
    bool hasDisplay = false;     // $DISPLAY set
    bool hasWayland = false;     // $WAYLAND_DISPLAY set
    bool hasGnomeMouseSchema = false;

    static PointerDesktop Detect();
};

// KDE Plasma (on Wayland or X) takes kdeglobals and KWin; GNOME and its relatives (the desktops
// that read org.gnome.desktop.peripherals) take GSettings; a bare X session takes the X server's
// pointer control; anything else none.
PointerBackendKind ChoosePointerBackend(const PointerDesktop& desktop);

// Never null: falls back to the backend that only traces when the chosen one cannot start.
std::unique_ptr<PointerSettingsBackend> CreatePointerSettingsBackend(PointerBackendKind kind);
std::unique_ptr<PointerSettingsBackend> CreatePointerSettingsBackend();

}  // namespace brevak
