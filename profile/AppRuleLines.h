// Keeps the application rules pointing at the same profiles when profile lines are deleted,
// copied or moved.
#pragma once

#include <functional>
#include <string>

#include "platform/ini/PrivateProfile.h"
#include "profile/AppRules.h"
#include "profile/ProfileFileMoves.h"

namespace brevak {

// Where a line (1..6) goes: its new number, or 0 when its profile is gone.
using LineMap = std::function<int(int line)>;

// Line `line` is deleted: its rules go (and a default naming it becomes "stay"), later lines
// move down by one.
LineMap LineMapForDelete(int line);
// A new line is inserted at `line` (a copy placed there): that line and later ones move up.
// A copy appended after the last line changes no number.
LineMap LineMapForInsert(int line);
// Line `from` is moved to `to`, the lines between shift by one towards `from`.
LineMap LineMapForMove(int from, int to);
// The map for one of the profile file moves (whose lines count from 0).
LineMap LineMapFor(const ProfileFileMove& move);

// Renumbers the rules and the default line; rules whose line is gone are removed. True when
// anything changed.
bool RemapAppRuleLines(AppRules& rules, const LineMap& map);
// The same on "apps.ini" in `folder`: read, renumbered, and written back in one atomic write
// only when something changed. Call it inside the same locked, all-or-nothing move as the
// profile files. A file that cannot be read is left alone and its failure returned.
IoResult RemapAppRulesFile(PrivateProfile& ini, const std::string& folder, const LineMap& map);

}  // namespace brevak
