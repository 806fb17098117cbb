// The rules that pick a profile line for the application in front, and their file "apps.ini"
// in the data folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/AppMatch.h"

namespace brevak {

inline constexpr const char* kAppRulesFileName = "apps.ini";
inline constexpr const char* kAppRulesSection = "Apps";
inline constexpr std::size_t kMaxAppIdBytes = 255;
inline constexpr std::size_t kMaxAppRules = 100;

struct AppRule {
    std::string app;  // as the user typed or picked it; compared with AppIdMatches
    int line = 0;     // 1..6, as the profile list shows it
};

struct AppRules {
    bool enabled = true;
    int defaultLine = 0;  // 1..6; 0: an application without a rule leaves the line as it is
    bool notify = true;   // a desktop notification tells of each switch (the tray tip always does)
    std::vector<AppRule> rules;

    bool operator==(const AppRules&) const = default;
};

inline bool operator==(const AppRule& a, const AppRule& b)
{
    return a.app == b.app && a.line == b.line;
}

// An id a rule may hold: not empty once trimmed, at most kMaxAppIdBytes, no control
// characters. `why` says what is wrong, in words.
bool CheckAppId(std::string_view id, std::string& why);
// Adds a rule, or gives an existing rule for the same application (AppIdMatches) the new line.
// False with `why` for a bad id, a line outside 1..6, or a full table.
bool SetAppRule(AppRules& rules, std::string_view app, int line, std::string& why);
// Removes the rule for the application; false when there was none.
bool RemoveAppRule(AppRules& rules, std::string_view app);
// The first rule whose id names the application, or null.
const AppRule* RuleForApplication(const AppRules& rules, const ActiveApplication& app);
// The line the application takes: its rule's, else the default line; 0 for "stay".
int LineForApplication(const AppRules& rules, const ActiveApplication& app);

// "apps.ini" in `folder` (which ends with '/').
std::string AppRulesPath(const std::string& folder);
// Reads the rules; a missing file gives the defaults (on, no default line, no rules). Entries
// that are not usable (a bad id, a line outside 1..6, a second rule for the same application)
// are left out and traced. `result` says whether the file could be read.
AppRules ReadAppRules(PrivateProfile& ini, const std::string& folder, IoResult* result = nullptr);
// Replaces the file's section in one atomic write (through `ini`'s file system: the caller's
// seam takes the data folder's writer lock). Ids are stored as values (`App1`, `Profile1`, ...),
// never as key names.
IoResult WriteAppRules(PrivateProfile& ini, const std::string& folder, const AppRules& rules);

}  // namespace brevak
