/*
 * Keeps the table that maps application ids to profile lines, and carries it between memory and an
 * ini section. Edits and file reading share the same id and line checks, so a loaded table obeys
 * the limits an edited one does. Lookup takes the first matching rule, which makes the order of
 * the table matter. Writing numbers the rules from 1 and reading sorts by those numbers, so the
 * order survives a save.
 */
#include "profile/AppRules.h"

#include <algorithm>
#include <map>

#include "platform/Trace.h"
#include "platform/ini/IniDocument.h"
#include "profile/ProfileList.h"

namespace brevak {
namespace {

constexpr const char* kEnabledKey = "Enabled";
constexpr const char* kDefaultKey = "Default";
constexpr const char* kNotifyKey = "Notify";
constexpr std::string_view kAppKey = "App";
constexpr std::string_view kLineKey = "Profile";

// Lines count from 1, which leaves 0 free for "no default line" and -1 for unreadable text; both
// fail here.
bool LineOk(int line)
{
    return line >= 1 && line <= kMaxProfiles;
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The number after `prefix` in a key such as "App12"; 0 when the key is something else.
int EntryNumber(const std::string& key, std::string_view prefix)
{
    // At most four digits may follow the prefix, so the sum below stays within 9999 and cannot
    // overflow.
    if (key.size() <= prefix.size() || key.size() > prefix.size() + 4 ||
        !SameName(std::string_view(key).substr(0, prefix.size()), prefix))
        return 0;
    int n = 0;
    for (std::size_t i = prefix.size(); i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9')
            return 0;
        n = n * 10 + (key[i] - '0');
    }
    return n;
}

// A whole number, or -1 for text that is not one.
int WholeNumber(std::string_view text)
{
    text = Trimmed(text);
    // Three digits are the limit: "999" is read, "1000" gives -1.
    if (text.empty() || text.size() > 3)
        return -1;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

bool CheckAppId(std::string_view id, std::string& why)
{
    // Only outer spaces and tabs are dropped, and the length is measured after that. A line break
    // at either end stays and is refused below as a control character.
    id = Trimmed(id);
    if (id.empty()) {
        why = "The application id is empty.";
        return false;
    }
    if (id.size() > kMaxAppIdBytes) {
        why = "The application id is longer than " + std::to_string(kMaxAppIdBytes) + " bytes.";
        return false;
    }
    for (char c : id) {
        // Plain char may be signed. Without the cast, the bytes of a UTF-8 letter would be
        // negative and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            why = "The application id holds a control character.";
            return false;
        }
    }
    return true;
}

bool SetAppRule(AppRules& rules, std::string_view app, int line, std::string& why)
{
    if (!CheckAppId(app, why))
        return false;
    if (!LineOk(line)) {
        why = "There is no profile line " + std::to_string(line) + " (1.." +
              std::to_string(kMaxProfiles) + ").";
        return false;
    }
    const std::string id(Trimmed(app));
    for (AppRule& r : rules.rules) {
        // A match is replaced where it stands, so the rule keeps its place in the first-match
        // order and takes over the newly typed spelling of the id.
        if (AppIdMatches(r.app, id)) {
            r = {id, line};
            return true;
        }
    }
    // Tested after the search, so a full table still lets an existing rule change its line.
    if (rules.rules.size() >= kMaxAppRules) {
        why = "There are already " + std::to_string(kMaxAppRules) + " application rules.";
        return false;
    }
    rules.rules.push_back({id, line});
    return true;
}

bool RemoveAppRule(AppRules& rules, std::string_view app)
{
    const auto before = rules.rules.size();
    // Erases every matching rule, not just the first; the change in size tells whether there was
    // one.
    std::erase_if(rules.rules, [&](const AppRule& r) { return AppIdMatches(r.app, app); });
    return rules.rules.size() != before;
}

// The pointer leads into rules.rules, so adding or removing rules can leave it dangling.
const AppRule* RuleForApplication(const AppRules& rules, const ActiveApplication& app)
{
    for (const AppRule& r : rules.rules)
        if (AppIdMatches(r.app, app))
            return &r;
    return nullptr;
}

// Does not look at rules.enabled; a caller that honours the switch has to test it itself.
int LineForApplication(const AppRules& rules, const ActiveApplication& app)
{
    if (const AppRule* r = RuleForApplication(rules, app))
        return r->line;
    return rules.defaultLine;
}

std::string AppRulesPath(const std::string& folder)
{
    return folder + kAppRulesFileName;
}

AppRules ReadAppRules(PrivateProfile& ini, const std::string& folder, IoResult* result)
{
    const std::string path = AppRulesPath(folder);
    const IoResult check = ini.Check(path);
    if (result)
        *result = check;
    AppRules out;
    if (!check)
        return out;
    // The two halves of a rule may come in any order, so they are collected first and paired
    // later. The maps sort by number, which puts App2 before App10.
    std::map<int, std::string> apps;
    std::map<int, std::string> lines;
    for (const auto& [key, value] : ini.GetSection(path, kAppRulesSection)) {
        if (SameName(key, kEnabledKey)) {
            // Only a written zero switches this off: text that is not a number gives -1, which
            // counts as on. A missing key leaves the default.
            out.enabled = WholeNumber(value) != 0;
        } else if (SameName(key, kNotifyKey)) {
            out.notify = WholeNumber(value) != 0;
        } else if (SameName(key, kDefaultKey)) {
            const int n = WholeNumber(value);
            out.defaultLine = LineOk(n) ? n : 0;
        } else if (const int a = EntryNumber(key, kAppKey); a > 0) {
            // emplace keeps the first value for a number, so "App012" after "App12" is ignored.
            apps.emplace(a, value);
        } else if (const int p = EntryNumber(key, kLineKey); p > 0) {
            lines.emplace(p, value);
        }
    }
    for (const auto& [n, app] : apps) {
        const auto line = lines.find(n);
        // A missing partner becomes -1, which LineOk refuses along with unreadable text.
        const int l = line == lines.end() ? -1 : WholeNumber(line->second);
        std::string why;
        if (!LineOk(l)) {
            Trace("apps.ini: App%d has no usable Profile%d; left out", n, n);
            continue;
        }
        // The check runs against the rules accepted so far, so of two entries for one application
        // the lower number wins.
        if (!CheckAppId(app, why) || RuleForApplication(out, ActiveApplication{{app}, 0}) ||
            out.rules.size() >= kMaxAppRules) {
            Trace("apps.ini: App%d left out", n);
            continue;
        }
        out.rules.push_back({std::string(Trimmed(app)), l});
    }
    return out;
}

IoResult WriteAppRules(PrivateProfile& ini, const std::string& folder, const AppRules& rules)
{
    std::vector<std::pair<std::string, std::string>> keys{
        {kEnabledKey, rules.enabled ? "1" : "0"},
        {kDefaultKey, LineOk(rules.defaultLine) ? std::to_string(rules.defaultLine) : ""},
        {kNotifyKey, rules.notify ? "1" : "0"},
    };
    int n = 0;
    for (const AppRule& r : rules.rules) {
        // Numbers are given out without gaps: rules read from App1 and App4 are written back as
        // App1 and App2.
        const std::string k = std::to_string(++n);
        keys.emplace_back(std::string(kAppKey) + k, r.app);
        keys.emplace_back(std::string(kLineKey) + k, std::to_string(r.line));
    }
    return ini.ReplaceSection(AppRulesPath(folder), kAppRulesSection, keys);
}

}  // namespace brevak
