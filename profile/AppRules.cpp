/*
 * Keeps the table that maps applications to profile lines, and moves it between memory and the ini
 * section. Reading pairs AppN with ProfileN by number and sorts each pair into the usable rules or
 * the unusable entries; lookups and the row removal work from the usable ones, while edits by id
 * also clean up the unusable ones. Writing numbers everything afresh from 1, usable rules first,
 * so a number in the file is no lasting identity for a rule.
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
    // At most four digits may follow the prefix, which keeps the sum below far from overflow:
    // "App12" gives 12, "App12345" gives 0. "App0" gives 0 as well and so is no entry.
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
    // Three digits are enough for any line number and cannot overflow; "1000" gives -1 like any
    // other unusable text, and so does a sign.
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
    // The length is counted in bytes after trimming blanks and tabs from the ends, so a tab is
    // refused only inside the id. `why` is left untouched on success.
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
        // Through unsigned char, bytes from 0x80 up stay large and pass, so UTF-8 ids are
        // accepted; a signed char would make them negative and fail the test below.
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
        if (AppIdMatches(r.app, id)) {
            // Takes the new spelling along with the line. This comes before the limit check, so a
            // full table can still have its rules changed.
            r = {id, line};
            return true;
        }
    }
    // Only usable rules count towards the limit; unusable entries take no place.
    if (rules.rules.size() >= kMaxAppRules) {
        why = "There are already " + std::to_string(kMaxAppRules) + " application rules.";
        return false;
    }
    // The new rule is what the broken one meant.
    std::erase_if(rules.unusable, [&](const UnusableAppRule& u) {
        return u.why == UnusableAppRule::Why::BadLine && AppIdMatches(std::string(Trimmed(u.app)), id);
    });
    rules.rules.push_back({id, line});
    return true;
}

bool RemoveAppRule(AppRules& rules, std::string_view app)
{
    const auto before = rules.rules.size() + rules.unusable.size();
    std::erase_if(rules.rules, [&](const AppRule& r) { return AppIdMatches(r.app, app); });
    std::erase_if(rules.unusable, [&](const UnusableAppRule& u) {
        return AppIdMatches(std::string(Trimmed(u.app)), app);
    });
    return rules.rules.size() + rules.unusable.size() != before;
}

void RemoveAppRuleAt(AppRules& rules, std::size_t index)
{
    // The id is copied because RemoveAppRule takes a view and erasing shifts the very strings it
    // would point into.
    if (index < rules.rules.size())
        RemoveAppRule(rules, std::string(rules.rules[index].app));
}

std::string UnusableAppRuleText(const UnusableAppRule& entry)
{
    const std::string n = std::to_string(entry.number);
    std::string text = "App" + n + "=" + entry.app + ", Profile" + n + "=" + entry.line + ": ";
    std::string why;
    switch (entry.why) {
        case UnusableAppRule::Why::BadLine:
            return text + "the profile line is not one of 1.." + std::to_string(kMaxProfiles);
        case UnusableAppRule::Why::BadId:
            // The entry stores only the kind of fault, so the check runs again to get its exact
            // words.
            CheckAppId(entry.app, why);
            return text + why;
        case UnusableAppRule::Why::SecondRule:
            return text + "an earlier rule names the same application";
        case UnusableAppRule::Why::PastLimit:
            return text + "past the " + std::to_string(kMaxAppRules) + "th rule";
    }
    return text;
}

const AppRule* RuleForApplication(const AppRules& rules, const ActiveApplication& app)
{
    // Table order decides: when two ids match different names of one application, the earlier rule
    // wins. The pointer is into `rules` and holds only until that table changes.
    for (const AppRule& r : rules.rules)
        if (AppIdMatches(r.app, app))
            return &r;
    return nullptr;
}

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
    // An unreadable file yields the built-in defaults, so a caller that must tell this from an
    // empty table has to look at `result`.
    if (!check)
        return out;
    std::map<int, std::string> apps;
    std::map<int, std::string> lines;
    for (const auto& [key, value] : ini.GetSection(path, kAppRulesSection)) {
        if (SameName(key, kEnabledKey)) {
            // Text that is no number gives -1 and therefore counts as on; only a zero switches it
            // off. Notify follows the same rule.
            out.enabled = WholeNumber(value) != 0;
        } else if (SameName(key, kNotifyKey)) {
            out.notify = WholeNumber(value) != 0;
        } else if (SameName(key, kDefaultKey)) {
            const int n = WholeNumber(value);
            // An empty, malformed or out-of-range default becomes 0, which leaves the profile line
            // as it is.
            out.defaultLine = LineOk(n) ? n : 0;
        } else if (const int a = EntryNumber(key, kAppKey); a > 0 && !apps.contains(a)) {
            apps.emplace(a, value);
        } else if (const int p = EntryNumber(key, kLineKey); p > 0 && !lines.contains(p)) {
            lines.emplace(p, value);
        } else {
            // A repeated number lands here too: after "App3", a second "App3" or an "App03" is
            // kept as a plain key and the first one stands.
            out.otherKeys.emplace_back(key, value);
        }
    }
    // A ProfileN without its AppN is an entry too: the user may be halfway through writing it.
    std::map<int, bool> numbers;
    for (const auto& entry : apps) numbers[entry.first] = true;
    for (const auto& entry : lines) numbers[entry.first] = true;
    // The map runs in ascending number, so App2 is judged before App10 wherever they stand in the
    // file. That order settles which of two duplicates is the usable one.
    for (const auto& [n, unused] : numbers) {
        const auto app = apps.find(n);
        const auto line = lines.find(n);
        UnusableAppRule entry{n, app == apps.end() ? std::string() : app->second,
                              line == lines.end() ? std::string() : line->second,
                              UnusableAppRule::Why::BadLine};
        // A missing ProfileN becomes -1 and fails LineOk. Only accepted rules count as earlier
        // ones below: with App1=steam, Profile1=9 and App2=steam, Profile2=2, entry 1 is a BadLine
        // and entry 2 becomes the rule.
        const int l = line == lines.end() ? -1 : WholeNumber(line->second);
        std::string why;
        if (!CheckAppId(entry.app, why))
            entry.why = UnusableAppRule::Why::BadId;
        else if (!LineOk(l))
            entry.why = UnusableAppRule::Why::BadLine;
        else if (RuleForApplication(out, ActiveApplication{{std::string(Trimmed(entry.app))}, 0}))
            entry.why = UnusableAppRule::Why::SecondRule;
        else if (out.rules.size() >= kMaxAppRules)
            entry.why = UnusableAppRule::Why::PastLimit;
        else {
            out.rules.push_back({std::string(Trimmed(entry.app)), l});
            continue;
        }
        Trace("apps.ini: %s", UnusableAppRuleText(entry).c_str());
        out.unusable.push_back(std::move(entry));
    }
    return out;
}

IoResult WriteAppRules(PrivateProfile& ini, const std::string& folder, const AppRules& rules)
{
    // No default is written as an empty value, which reads back as 0.
    std::vector<std::pair<std::string, std::string>> keys{
        {kEnabledKey, rules.enabled ? "1" : "0"},
        {kDefaultKey, LineOk(rules.defaultLine) ? std::to_string(rules.defaultLine) : ""},
        {kNotifyKey, rules.notify ? "1" : "0"},
    };
    // Numbers are given out anew, closing gaps: usable rules read from App2 and App7 are written
    // as App1 and App2.
    int n = 0;
    for (const AppRule& r : rules.rules) {
        const std::string k = std::to_string(++n);
        keys.emplace_back(std::string(kAppKey) + k, r.app);
        keys.emplace_back(std::string(kLineKey) + k, std::to_string(r.line));
    }
    // After the usable rules, so each stays unusable for its reason and none overrides them.
    for (const UnusableAppRule& u : rules.unusable) {
        // The count runs on from the usable rules and each entry gets a number of its own, so a
        // ProfileN without an AppN cannot pair up with a neighbour's id.
        const std::string k = std::to_string(++n);
        if (!u.app.empty())
            keys.emplace_back(std::string(kAppKey) + k, u.app);
        if (!u.line.empty())
            keys.emplace_back(std::string(kLineKey) + k, u.line);
    }
    keys.insert(keys.end(), rules.otherKeys.begin(), rules.otherKeys.end());
    return ini.ReplaceSection(AppRulesPath(folder), kAppRulesSection, keys);
}

}  // namespace brevak
