// Which application is in front, and whether a rule's application id names it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ActiveApplication.h"

namespace brevak {

// A rule's id names `name` when both are equal without regard to ASCII case, after a trailing
// ".desktop" is dropped from either ("Firefox" names "firefox.desktop"). Blanks around either
// are ignored; an empty id names nothing.
bool AppIdMatches(std::string_view ruleId, std::string_view name);
// The id names any of the application's names.
bool AppIdMatches(std::string_view ruleId, const ActiveApplication& app);

// The form ids are compared in: trimmed, lower case, without ".desktop".
std::string NormalizedAppId(std::string_view id);

}  // namespace brevak
