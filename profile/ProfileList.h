// The profile list of "str.ini" as the profile list panel reads and rewrites it.
#pragma once

#include <string>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/SettingsStore.h"

namespace brevak {

inline constexpr int kMaxProfiles = 6;

struct ProfileList {
    std::vector<std::string> names;  // line i is profile i
    int selected = -1;               // -1: no line selected
};

// Read list: the names of section "Profile" when "ItemCount" is 1..6, and the line that is
// exactly "CurProfileName", else the first that begins with it (without regard to case), selected; that line also becomes the
// current profile. A missing file gives an empty list.
ProfileList ReadProfileList(FileSystem& fs, PrivateProfile& ini, const std::string& listPath,
                            SettingsStore& settings);

// Write list: replaces section "Profile" in one atomic write with "CurProfileName" (the
// selected line, line 0 when none), "ItemCount" and "Item0".. when the list is not empty; the
// selected line (or 0) becomes the current profile. Does nothing when the file is missing.
IoResult WriteProfileList(FileSystem& fs, PrivateProfile& ini, const std::string& listPath,
                          const ProfileList& list, SettingsStore& settings);

// Makes `line` (0..5) the selected line of the list, adding the lines the list does not have
// yet under the new-profile name of `languageCode`, and writes it; `list` holds the result.
// Fails without writing when the list is missing or unusable (then `list.names` is empty).
IoResult SelectProfileLine(FileSystem& fs, PrivateProfile& ini, const std::string& listPath,
                           int line, const std::string& languageCode, SettingsStore& settings,
                           ProfileList& list);

}  // namespace brevak
