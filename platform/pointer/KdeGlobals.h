// Edits keys of one group in KDE's "kdeglobals" (a KConfig INI file) and leaves every other byte
// of the file as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brevak {

// Longer lines are not KConfig's: such a file is left alone.
inline constexpr std::size_t kKdeGlobalsMaxLine = 64 * 1024;

// The text with each key of `values` set in [group]: an existing "key=" line of that group is
// replaced where it stands, a missing key is added after the group's last entry, a missing
// group is added at the end. nullopt, with `why` filled, when the text cannot be edited safely:
// NUL bytes or text that is not UTF-8, a line longer than kKdeGlobalsMaxLine, a group header
// without its closing bracket, or the file, the group or a key in that group marked immutable
// ("[$i]"). A UTF-8 byte order mark is kept and does not hide the first group.
std::optional<std::string> SetKdeGlobalsKeys(
    std::string_view text, std::string_view group,
    const std::vector<std::pair<std::string, std::string>>& values, std::string& why);

}  // namespace brevak
