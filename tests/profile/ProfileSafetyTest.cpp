// The profile store when files are damaged or a run dies between two writes: no profile is ever
// marked as set up without its record, nothing is reset because a file could not be read.
#include <gtest/gtest.h>

#include <string>

#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/FactoryDefaults.h"
#include "profile/ProfileStore.h"
#include "profile/Provisioning.h"
#include "profile/RecordFile.h"
#include "profile/SettingsStore.h"

namespace brevak {
namespace {

constexpr const char* kFolder = "/d/";

// The memory file system of a run that is killed after `budget` writes: every later write
// fails and changes nothing, as if the process had gone.
class DyingFileSystem final : public FileSystem {
public:
    explicit DyingFileSystem(MemoryFileSystem& disk, int budget) : disk_(disk), budget_(budget) {}
    IoResult ReadFile(const std::string& p, std::string& b, std::size_t m) override
    {
        return disk_.ReadFile(p, b, m);
    }
    IoResult WriteFileAtomic(const std::string& p, std::string_view b) override
    {
        if (budget_-- <= 0)
            return IoResult::Fail("killed", 4);
        return disk_.WriteFileAtomic(p, b);
    }
    bool Exists(const std::string& p) override { return disk_.Exists(p); }
    bool IsDirectory(const std::string& p) override { return disk_.IsDirectory(p); }
    IoResult CreateDirectories(const std::string& p) override { return disk_.CreateDirectories(p); }
    IoResult RemoveFile(const std::string& p) override { return disk_.RemoveFile(p); }

private:
    MemoryFileSystem& disk_;
    int budget_;
};

SettingsRecord Filled(uint8_t value)
{
    SettingsRecord r;
    std::fill(r.Bytes(), r.Bytes() + kRecordSize, value);
    return r;
}

SettingsRecord Defaults()
{
    SettingsRecord r{};
    ApplyFactoryDefaults(r);
    return r;
}

bool Same(const SettingsRecord& a, const SettingsRecord& b)
{
    return std::equal(a.Bytes(), a.Bytes() + kRecordSize, b.Bytes());
}

class ProfileSafety : public testing::Test {
protected:
    ProfileSafety() { EXPECT_TRUE(ProvisionDataFolder(disk, kFolder, "en_US.UTF-8")); }

    std::string Path(const std::string& name) const { return kFolder + name; }
    std::string File(const std::string& name) const
    {
        const auto it = disk.Files().find(Path(name));
        return it == disk.Files().end() ? std::string() : it->second;
    }
    // One start of the program that may be killed after `budget` writes.
    IoResult Start(SettingsStore& settings, int budget = 1000)
    {
        DyingFileSystem fs(disk, budget);
        ProfileStore store(kFolder, fs, settings);
        store.SetLabelSection("Setting-EN");
        return store.StartUp({});
    }

    MemoryFileSystem disk;
};

// A kill at every point of the first start: afterwards the profile is either still new (and
// the next start sets it up) or marked with its record in place; the next start loads the
// factory defaults either way, never zeros.
TEST_F(ProfileSafety, FirstUseSurvivesAKillBetweenItsWrites)
{
    const MemoryFileSystem fresh = disk;
    for (int budget = 0; budget <= 3; ++budget) {
        disk = fresh;
        SettingsStore killed;
        Start(killed, budget);
        PrivateProfile ini(disk);
        if (ini.GetString(Path("str0.ini"), "Profile", "IsDefault") == "Y") {
            SettingsRecord saved{};
            uint8_t flag = 0;
            EXPECT_TRUE(DecodeRecordFile(File("config0.bin"), saved, flag))
                << "marked without a record after " << budget << " writes";
        }
        SettingsStore next;
        EXPECT_TRUE(Start(next));
        EXPECT_TRUE(Same(next.Working(), Defaults())) << "after " << budget << " writes";
    }
}

// A profile set up before whose record has gone starts again from the base record, is saved,
// and says so once.
TEST_F(ProfileSafety, MissingRecordOfASetUpProfileStartsAgainFromTheBase)
{
    SettingsStore first;
    ASSERT_TRUE(Start(first));
    ASSERT_TRUE(disk.RemoveFile(Path("config0.bin")));
    // The base record's bytes beyond the defaults' reach come through.
    ASSERT_TRUE(disk.WriteFileAtomic(Path("config.bin"), EncodeRecordFile(Filled(0x5A))));
    SettingsRecord expected = Filled(0x5A);
    ApplyFactoryDefaults(expected);

    SettingsStore settings;
    settings.Working() = Filled(0x11);  // another profile's record must not leak in
    ProfileStore store(kFolder, disk, settings);
    store.SetLabelSection("Setting-EN");
    ASSERT_TRUE(store.StartUp({}));
    EXPECT_TRUE(Same(settings.Working(), expected));
    SettingsRecord saved{};
    uint8_t flag = 0;
    ASSERT_TRUE(DecodeRecordFile(File("config0.bin"), saved, flag));
    EXPECT_TRUE(Same(saved, expected));
    std::string path;
    EXPECT_TRUE(store.TakeRestartedRecord(path));
    EXPECT_EQ(path, Path("config0.bin"));
    EXPECT_FALSE(store.TakeRestartedRecord(path));
}

// An empty or short record is damaged: kept, never saved over by the program, until a reset
// (the base files) or an import replaces the working copy.
TEST_F(ProfileSafety, DamagedRecordStaysUntilAResetOrAnImport)
{
    SettingsStore first;
    ASSERT_TRUE(Start(first));
    for (const std::string& damaged : {std::string(), std::string(100, '\x07')}) {
        ASSERT_TRUE(disk.WriteFileAtomic(Path("config0.bin"), damaged));
        SettingsStore settings;
        ProfileStore store(kFolder, disk, settings);
        store.SetLabelSection("Setting-EN");
        store.StartUp({});
        EXPECT_TRUE(store.CurrentRecordDamaged());
        EXPECT_EQ(store.Damaged().size, static_cast<long long>(damaged.size()));
        EXPECT_EQ(File("config0.bin"), damaged);

        settings.SetUseBaseFiles(true);
        store.LoadCurrentProfile();
        settings.SetUseBaseFiles(false);
        EXPECT_FALSE(store.CurrentRecordDamaged());

        store.LoadCurrentProfile();
        ASSERT_TRUE(store.CurrentRecordDamaged());
        ASSERT_TRUE(disk.WriteFileAtomic("/d/saved.bin", EncodeRecordFile(Filled(0x33))));
        EXPECT_EQ(store.Import("/d/saved.bin").status, ImportStatus::Imported);
        EXPECT_FALSE(store.CurrentRecordDamaged());
    }
}

// A list or text file that cannot be read is reported, and no first-use step stamps the
// defaults over the profile because of it.
TEST_F(ProfileSafety, UnreadableListOrTextFileResetsNothing)
{
    SettingsStore first;
    ASSERT_TRUE(Start(first));
    ASSERT_TRUE(disk.WriteFileAtomic(Path("config0.bin"), EncodeRecordFile(Filled(0x44))));
    const std::string garbage("\x01\x02\0\0\xFF\x13", 6);
    const std::string list = File("str.ini");
    struct Case {
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"str.ini", garbage},
        {"str.ini", "[Profile]\nCurProfileName=A\nItemCount=9\nItem0=A\n"},
        {"str0.ini", garbage},
    };
    for (const Case& c : cases) {
        const MemoryFileSystem before = disk;
        ASSERT_TRUE(disk.WriteFileAtomic(Path(c.file), c.bytes));
        const auto files = disk.Files();
        SettingsStore settings;
        const IoResult r = Start(settings);
        EXPECT_FALSE(r) << c.file;
        EXPECT_TRUE(r.read);
        EXPECT_EQ(r.path, Path(c.file));
        EXPECT_EQ(disk.Files(), files) << c.file;
        disk = before;
    }
    EXPECT_EQ(File("str.ini"), list);
}

}  // namespace
}  // namespace brevak
