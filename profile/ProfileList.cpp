#include "profile/ProfileList.h"

#include <algorithm>

#include "profile/ProvisioningTexts.h"

namespace brevak {
namespace {

constexpr const char* kSection = "Profile";

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWith(const std::string& line, const std::string& text)
{
    return line.size() >= text.size() &&
           std::equal(text.begin(), text.end(), line.begin(),
                      [](char a, char b) { return Lower(a) == Lower(b); });
}

}  // namespace

bool SameProfileName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && StartsWith(a, b);
}

int FindCurrentLine(const std::vector<std::string>& names, const std::string& current)
{
    if (current.empty())
        return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SameProfileName(names[i], current))
            return static_cast<int>(i);
    // A prefix, as the list box's search finds it; "Gaming 1" never reaches "Gaming 10" while a
    // line is exactly "Gaming 1".
    for (std::size_t i = 0; i < names.size(); ++i)
        if (StartsWith(names[i], current))
            return static_cast<int>(i);
    return -1;
}

ProfileList WithDistinctCurrentName(ProfileList list)
{
    const int count = static_cast<int>(list.names.size());
    if (list.selected < 0 || list.selected >= count)
        return list;
    const std::string base = list.names[list.selected];
    const auto foundElsewhere = [&](const std::string& name) {
        for (int i = 0; i < count; ++i)
            if (i != list.selected && SameProfileName(list.names[i], name))
                return true;
        return FindCurrentLine(list.names, name) != list.selected;
    };
    std::string name = base;
    for (int n = 2; foundElsewhere(name) && n < 1000; ++n) {
        name = base + " " + std::to_string(n);
        list.names[list.selected] = name;
    }
    return list;
}

ProfileList ReadProfileList(FileSystem& fs, PrivateProfile& ini, const std::string& listPath,
                            SettingsStore& settings)
{
    ProfileList list;
    if (!fs.Exists(listPath))
        return list;
    const int count = ParseLeadingInt(ini.GetString(listPath, kSection, "ItemCount"));
    if (count <= 0 || count > kMaxProfiles)
        return list;
    for (int i = 0; i < count; ++i)
        list.names.push_back(ini.GetString(listPath, kSection, "Item" + std::to_string(i)));
    list.selected = FindCurrentLine(list.names, ini.GetString(listPath, kSection, "CurProfileName"));
    if (list.selected >= 0)
        settings.SetCurrentProfile(static_cast<uint8_t>(list.selected));
    return list;
}

IoResult WriteProfileList(FileSystem& fs, PrivateProfile& ini, const std::string& listPath,
                          const ProfileList& list, SettingsStore& settings)
{
    if (!fs.Exists(listPath))
        return IoResult::Ok();
    const int count = static_cast<int>(std::min<std::size_t>(list.names.size(), kMaxProfiles));
    const int selected = list.selected >= 0 && list.selected < count ? list.selected : 0;
    std::vector<std::pair<std::string, std::string>> keys;
    keys.emplace_back("CurProfileName", count > 0 ? list.names[selected] : std::string());
    settings.SetCurrentProfile(static_cast<uint8_t>(selected));
    if (count > 0) {
        keys.emplace_back("ItemCount", std::to_string(count));
        for (int i = 0; i < count; ++i)
            keys.emplace_back("Item" + std::to_string(i), list.names[i]);
    }
    return ini.ReplaceSection(listPath, kSection, keys);
}

IoResult SelectProfileLine(FileSystem& fs, PrivateProfile& ini, const std::string& listPath,
                           int line, const std::string& languageCode, SettingsStore& settings,
                           ProfileList& list)
{
    list = ReadProfileList(fs, ini, listPath, settings);
    if (list.names.empty())
        return IoResult::Fail("The profile list in " + listPath + " is missing or damaged");
    // New lines are numbered on past names other lines have: two lines with one name would
    // make the list and the commands disagree on the current one.
    while (static_cast<int>(list.names.size()) <= line) {
        for (int number = static_cast<int>(list.names.size()) + 1;; ++number) {
            std::string name = NewProfileName(languageCode, number);
            if (std::none_of(list.names.begin(), list.names.end(),
                             [&](const std::string& other) { return SameProfileName(other, name); })) {
                list.names.push_back(std::move(name));
                break;
            }
        }
    }
    list.selected = line;
    list = WithDistinctCurrentName(std::move(list));
    return WriteProfileList(fs, ini, listPath, list, settings);
}

}  // namespace brevak
