// The rules that pick a profile line for the application in front, and their file "apps.ini"
// in the data folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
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

// A rule of the file that cannot be used, kept as the user wrote it so that a rewrite keeps it.
struct UnusableAppRule {
    enum class Why {
        BadLine,     // no usable ProfileN: missing, not a number, or outside 1..6
        BadId,       // AppN empty (or missing), too long, or with a control character
        SecondRule,  // an earlier rule names the same application
        PastLimit,   // after the kMaxAppRules-th usable rule
    };
    int number = 0;    // the N of AppN / ProfileN in the file
    std::string app;   // AppN's text; empty when the file has no AppN
    std::string line;  // ProfileN's text; empty when the file has no ProfileN
    Why why = Why::BadLine;

    bool operator==(const UnusableAppRule&) const = default;
};

struct AppRules {
    bool enabled = true;
    int defaultLine = 0;  // 1..6; 0: an application without a rule leaves the line as it is
    bool notify = true;   // a desktop notification tells of each switch (the tray tip always does)
    std::vector<AppRule> rules;
    // Entries of the file that no switch uses, in the file's order; WriteAppRules writes them
    // back after the usable ones (where they stay unusable for the same reason).
    std::vector<UnusableAppRule> unusable;
    // Keys of the section that are none of the above, written back as they were.
    std::vector<std::pair<std::string, std::string>> otherKeys;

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
// An unusable entry for it whose line was the fault is replaced by the new rule. False with
// `why` for a bad id, a line outside 1..6, or a full table.
bool SetAppRule(AppRules& rules, std::string_view app, int line, std::string& why);
// Removes every entry for the application, the unusable ones included (a second rule left
// behind would become its rule); false when there was none.
bool RemoveAppRule(AppRules& rules, std::string_view app);
// The same for the usable rule at `index` (the rules window's row).
void RemoveAppRuleAt(AppRules& rules, std::size_t index);
// Why an entry is not used, in English, naming it as the file does ("App7=steam, Profile7=9:
// ...").
std::string UnusableAppRuleText(const UnusableAppRule& entry);
// The first rule whose id names the application, or null.
const AppRule* RuleForApplication(const AppRules& rules, const ActiveApplication& app);
// The line the application takes: its rule's, else the default line; 0 for "stay".
int LineForApplication(const AppRules& rules, const ActiveApplication& app);

// "apps.ini" in `folder` (which ends with '/').
std::string AppRulesPath(const std::string& folder);
// Reads the rules; a missing file gives the defaults (on, no default line, no rules). Entries
// that are not usable (a bad id, a line outside 1..6, a second rule for the same application,
// rules past the 100th) go to `unusable`. `result` says whether the file could be read.
AppRules ReadAppRules(PrivateProfile& ini, const std::string& folder, IoResult* result = nullptr);
// Replaces the file's section in one atomic write (through `ini`'s file system: the caller's
// seam takes the data folder's writer lock), the unusable entries and other keys included. Ids
// are stored as values (`App1`, `Profile1`, ...), never as key names. A file that is there but
// cannot be read is refused (its failure returned) and left as it is.
IoResult WriteAppRules(PrivateProfile& ini, const std::string& folder, const AppRules& rules);

}  // namespace brevak
