/*
 * Decides whether a rule's application id names the application in front. Both sides go through
 * the same normalisation and are then compared for equality, so a partial name never matches.
 */
#include "profile/AppMatch.h"

#include <algorithm>

namespace brevak {
namespace {

constexpr std::string_view kDesktopSuffix = ".desktop";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string NormalizedAppId(std::string_view id)
{
    while (!id.empty() && IsBlank(id.front())) id.remove_prefix(1);
    while (!id.empty() && IsBlank(id.back())) id.remove_suffix(1);
    std::string out(id);
    // Lowering comes before the suffix test, so "Steam.DESKTOP" also ends up as "steam". Bytes
    // outside A-Z, such as UTF-8 letters, pass unchanged.
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
    // "x.desktop" loses its suffix; ".desktop" alone is a name, not an empty one.
    if (out.size() > kDesktopSuffix.size() && out.ends_with(kDesktopSuffix))
        out.resize(out.size() - kDesktopSuffix.size());
    return out;
}

bool AppIdMatches(std::string_view ruleId, std::string_view name)
{
    const std::string rule = NormalizedAppId(ruleId);
    // Without the empty test a blank rule would match a blank name.
    return !rule.empty() && rule == NormalizedAppId(name);
}

bool AppIdMatches(std::string_view ruleId, const ActiveApplication& app)
{
    return std::any_of(app.names.begin(), app.names.end(),
                       [&](const std::string& n) { return AppIdMatches(ruleId, n); });
}

}  // namespace brevak
