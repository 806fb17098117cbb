/*
 * Reads and rewrites the list section of the list file and keeps the settings store's current
 * profile in step with it. The file records the current line by name, so a read has to search the
 * names to find its number. Reading and writing can both change the store, so a caller that only
 * wants to look must save and restore the current profile around the call. Selecting a line is a
 * read, padding with new names where needed, and a write.
 */
#include "profile/ProfileList.h"

#include <algorithm>

#include "profile/ProvisioningTexts.h"

namespace brevak {
namespace {

constexpr const char* kSection = "Profile";

// The list box's prefix search: the first line that begins with `text`, without regard to case.
// A line that is exactly `text` comes first: otherwise "Gaming 1" would select "Gaming 10" above
// it, and closing the list would switch to that profile.
int FindLine(const std::vector<std::string>& lines, const std::string& text)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text)
            return static_cast<int>(i);
    // Folds ASCII letters only; the bytes of other UTF-8 characters must match exactly.
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // An empty `text` begins any line, so the first line is taken then, unless an empty name
    // matched above.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() >= text.size() &&
            std::equal(text.begin(), text.end(), line.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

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
    list.selected = FindLine(list.names, ini.GetString(listPath, kSection, "CurProfileName"));
    // Without a match `selected` stays -1 and the store keeps the profile it had.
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
    // Set before the write and kept when it fails; a caller that needs the old value restores it
    // itself.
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
    while (static_cast<int>(list.names.size()) <= line)
        list.names.push_back(
            NewProfileName(languageCode, static_cast<int>(list.names.size()) + 1));
    list.selected = line;
    return WriteProfileList(fs, ini, listPath, list, settings);
}

}  // namespace brevak
