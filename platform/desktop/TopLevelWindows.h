// Looks for another program's top-level window by its title (the firmware programmer's).
#pragma once

#include <string>

namespace brevak {

inline constexpr const char* kFirmwareProgrammerTitle = "Programmer V1.0.0";

// True when an X11 top-level window with exactly this title exists. False without $DISPLAY,
// when the display cannot be opened, and on Wayland-only sessions (no window list to read).
bool TopLevelWindowExists(const std::string& title);
bool FirmwareProgrammerRunning();

}  // namespace brevak
