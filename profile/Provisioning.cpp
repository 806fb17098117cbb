#include "profile/Provisioning.h"

#include <utility>
#include <vector>

#include "platform/Trace.h"
#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/FactoryDefaults.h"
#include "profile/LanguageTable.h"
#include "profile/ProvisioningTexts.h"
#include "profile/RecordFile.h"

namespace brevak {
namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// One file, created only when missing.
IoResult Create(FileSystem& fs, const std::string& path, const std::string& bytes)
{
    if (fs.Exists(path))
        return IoResult::Ok();
    Trace("Creating %s", path.c_str());
    return fs.WriteFileAtomic(path, bytes);
}

// The text of a new INI file, composed by the INI writer itself so values are stored the way
// it reads them back (a label with a trailing blank gets quotes).
std::string IniText(const std::vector<std::pair<std::string, Keys>>& sections)
{
    MemoryFileSystem scratch;
    PrivateProfile ini(scratch);
    for (const auto& [name, keys] : sections) ini.WriteStrings("new.ini", name, keys);
    std::string text;
    scratch.ReadFile("new.ini", text);
    return text;
}

}  // namespace

IoResult ProvisionDataFolder(FileSystem& fs, const std::string& folder, const std::string& locale)
{
    if (folder.empty())
        return IoResult::Fail(
            "The data folder is not known: neither XDG_CONFIG_HOME nor HOME is set.");
    if (!fs.IsDirectory(folder)) {
        if (IoResult r = fs.CreateDirectories(folder); !r)
            return r;
    }
    const std::string code = LanguageCodeForLocale(locale);
    const Keys skins = {{"Lan", code}};

    SettingsRecord defaults{};
    ApplyFactoryDefaults(defaults);
    IoResult result = Create(fs, folder + "config.bin", EncodeRecordFile(defaults));

    const std::string name = NewProfileName(code, 1);
    const auto labels = BaseButtonLabels(code);
    Keys labelKeys;
    for (std::size_t k = 0; k < labels.size(); ++k)
        labelKeys.emplace_back("Item" + std::to_string(k + 1), labels[k]);
    const std::string labelSection = LanguageTable(code).Text(TextId::TextIniSection);
    const std::string base =
        IniText({{"Profile", {{"CurProfileName", name}, {"ItemCount", "1"}, {"Item0", name}}},
                 {labelSection, labelKeys},
                 {"Skins", skins}});
    if (IoResult r = Create(fs, folder + "str.ini", base); !r && result)
        result = r;
    // Every profile starts out with the factory defaults, so its file gets their captions too:
    // without them the first start would show, and the first Apply store, empty captions.
    const std::string profileText = IniText({{labelSection, labelKeys}, {"Skins", skins}});
    for (int i = 0; i < 6; ++i) {
        IoResult r = Create(fs, folder + "str" + std::to_string(i) + ".ini", profileText);
        if (!r && result)
            result = r;
    }
    return result;
}

bool NeedsProvisioning(FileSystem& fs, const std::string& folder)
{
    if (folder.empty())
        return false;
    if (!fs.IsDirectory(folder) || !fs.Exists(folder + "config.bin") ||
        !fs.Exists(folder + "str.ini"))
        return true;
    for (int i = 0; i < 6; ++i)
        if (!fs.Exists(folder + "str" + std::to_string(i) + ".ini"))
            return true;
    return false;
}

}  // namespace brevak
