// Profile text files of any content through the profile list, profile resolution and label
// reads: no crash, at most six profiles, and a rewritten list reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/ProfileList.h"
#include "profile/ProfileStore.h"

using namespace brevak;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string folder = "/data/";
    MemoryFileSystem fs;
    fs.CreateDirectories(folder);
    fs.WriteFileAtomic(folder + "str.ini", text);
    fs.WriteFileAtomic(folder + "str0.ini", text);
    fs.WriteFileAtomic(folder + "str3.ini", text);
    PrivateProfile ini(fs);
    SettingsStore settings;
    ProfileStore store(folder, fs, settings);

    store.StartUp([](const std::string& code) { return "Setting-" + code; });
    if (settings.CurrentProfile() > 5)
        std::abort();
    store.SwitchToProfile(3);
    store.WriteButtonLabels();

    ProfileList list = ReadProfileList(fs, ini, folder + "str.ini", settings);
    if (list.names.size() > 6 || list.selected >= static_cast<int>(list.names.size()))
        std::abort();
    if (list.names.empty())
        return 0;
    // The writer turns control characters other than tab into blanks (a line cannot hold them
    // and stay text); such names are not expected to survive unchanged.
    for (const std::string& name : list.names) {
        for (const char c : name) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                return 0;
        }
    }
    if (!WriteProfileList(fs, ini, folder + "str.ini", list, settings))
        std::abort();
    const ProfileList again = ReadProfileList(fs, ini, folder + "str.ini", settings);
    if (again.names != list.names)
        std::abort();
    return 0;
}
