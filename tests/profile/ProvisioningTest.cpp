/*
 * Checks that provisioning fills in what is missing from a data folder and leaves existing files
 * alone. Two cases run on the fixture's fs, where writing files first arranges the starting state
 * or a failure. The last runs on the real disk: it provisions a fresh folder, starts a
 * ProfileStore on it, switches, exports, and looks at the files left behind.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ProfileFixture.h"
#include "platform/fs/PosixFileSystem.h"
#include "profile/ProvisioningTexts.h"

namespace brevak {
namespace {

class ProvisioningTest : public ProfileFixture {};

TEST_F(ProvisioningTest, OnlyMissingFilesAreCreated)
{
    ASSERT_TRUE(fs.CreateDirectories(kFolder));
    const std::string mine =
        "[Profile]\nItemCount=2\nItem0=Work\nItem1=Play\nCurProfileName=Play\n";
    ASSERT_TRUE(fs.WriteFileAtomic(Path("str.ini"), mine));
    ASSERT_TRUE(fs.WriteFileAtomic(Path("str1.ini"), "[Skins]\nLan=DE\n"));
    Provision("zh_TW.UTF-8");
    EXPECT_EQ(File("str.ini"), mine);
    EXPECT_EQ(File("str1.ini"), "[Skins]\nLan=DE\n");
    // str2.ini did not exist, so it takes its language from the locale, zh_TW giving CHT, while
    // str1.ini above keeps DE.
    EXPECT_EQ(ini.GetString(Path("str2.ini"), "Skins", "Lan"), "CHT");
    EXPECT_EQ(File("config.bin").size(), kRecordFileSize);
}

TEST_F(ProvisioningTest, FailsInWordsWhenTheFolderCannotBeMade)
{
    ASSERT_TRUE(fs.CreateDirectories("/home/u"));
    // A plain file sits where a parent folder is needed, so creating kFolder fails and the error
    // text must reach the caller.
    ASSERT_TRUE(fs.WriteFileAtomic("/home/u/.config", "a file, not a folder"));
    const IoResult r = ProvisionDataFolder(fs, kFolder, "en_US");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "Not a directory");
    EXPECT_FALSE(ProvisionDataFolder(fs, "", "en_US"));
}

// The whole first start on the real file system, in a folder of its own.
TEST(ProvisioningOnDisk, FirstStartSwitchAndExport)
{
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/brevak-data-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    // The config level does not exist yet either, so both folders must be created. The trailing
    // slash matters: file names are appended directly below.
    const std::string folder = root + "/config/Brevak-10800dpi/";
    PosixFileSystem fs;
    ASSERT_TRUE(ProvisionDataFolder(fs, folder, "de_AT.UTF-8"));
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    SettingsStore settings;
    ProfileStore store(folder, fs, settings);
    ASSERT_TRUE(store.StartUp([](const std::string& code) { return "Setting-" + code; }));
    EXPECT_EQ(store.Labels()[0], BaseButtonLabels("DE")[0]);
    ASSERT_TRUE(store.SwitchToProfile(1));
    ASSERT_TRUE(store.Export(root + "/exported"));

    std::string bytes;
    ASSERT_TRUE(fs.ReadFile(folder + "config1.bin", bytes));
    EXPECT_EQ(bytes.size(), kRecordFileSize);
    EXPECT_TRUE(fs.Exists(root + "/exported.bin"));
    PrivateProfile ini(fs);
    EXPECT_EQ(ini.GetString(folder + "str1.ini", "Profile", "IsDefault"), "Y");
    EXPECT_EQ(ini.GetString(folder + "str1.ini", "Skins", "Lan"), "DE");
    // config.bin, config0.bin, config1.bin, str.ini, str0..5.ini: no temporaries left.
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        entries.push_back(e.path().filename());
    // Directory order is unspecified; sorting only makes the list in a failure message readable.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries.size(), 10u) << testing::PrintToString(entries);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace brevak
