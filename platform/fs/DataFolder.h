// Where the profile files live: the per-user data folder.
#pragma once

#include <string>

namespace brevak {

// `$XDG_CONFIG_HOME/Brevak-10800dpi/`, else `$HOME/.config/Brevak-10800dpi/`; an empty string
// when neither variable is set to an absolute path. The result ends with '/'.
std::string DefaultDataFolder();
// `overrideDir` (the --data-dir option) when not empty, with a trailing '/' added; otherwise
// DefaultDataFolder().
std::string ResolveDataFolder(const std::string& overrideDir);

}  // namespace brevak
