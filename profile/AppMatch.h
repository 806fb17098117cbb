// Which application is in front, and whether a rule's application id names it.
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

    bool Empty() const;
};

// A rule's id names `name` when both are equal without regard to ASCII case, after a trailing
// ".desktop" is dropped from either ("Firefox" names "firefox.desktop"). Blanks around either
// are ignored; an empty id names nothing.
bool AppIdMatches(std::string_view ruleId, std::string_view name);
// The id names any of the application's names.
bool AppIdMatches(std::string_view ruleId, const ActiveApplication& app);

// A name as a desktop reported it, made safe to keep, show and trace: control characters become
// '?', and it is cut to 255 bytes (at a character boundary).
std::string CleanReportedName(std::string_view name);

// The form ids are compared in: trimmed, lower case, without ".desktop".
std::string NormalizedAppId(std::string_view id);

}  // namespace brevak
