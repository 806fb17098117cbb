// The application a desktop reports in front, as every focus backend hands it on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brevak {

// The names one window goes by: its X11 WM_CLASS instance and class, a Wayland app id, a
// desktop-file name, whichever the desktop reported. `pid` is 0 when unknown.
struct ActiveApplication {
    std::vector<std::string> names;
    int pid = 0;

    // No name but blanks: the desktop, or a window that gives no name.
    bool Empty() const;
};

// A name as a desktop reported it, made safe to keep, show and trace: control characters become
// '?', and it is cut to 255 bytes (at a character boundary).
std::string CleanReportedName(std::string_view name);

}  // namespace brevak
