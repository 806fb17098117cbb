// Looks for another program's top-level window by its title.
#pragma once

#include <string>

namespace brevak {

// True when an X11 top-level window with exactly this title (WM_NAME or _NET_WM_NAME) exists.
// False without $DISPLAY, when the display cannot be opened, and on Wayland-only sessions
// (there is no window list to read). displayName null means $DISPLAY. UI thread only.
bool TopLevelWindowExists(const std::string& title, const char* displayName = nullptr);

}  // namespace brevak
