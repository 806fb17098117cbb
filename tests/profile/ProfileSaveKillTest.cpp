// Apply's save and a line's first set-up killed (a real SIGKILL) at every rename, fsync and
// unlink they make: after the next start the line's record and labels are both the old ones or
// both the new ones, never a record under the labels it replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ProfileFixture.h"
#include "platform/FaultFileOps.h"
#include "platform/fs/PosixFileSystem.h"
#include "profile/ProfileFileMoves.h"

namespace brevak {
namespace {

namespace fsys = std::filesystem;
using test::FaultOps;

class ProfileSaveKillTest : public ::testing::Test {
protected:
    test::KillTestFolder place{"brevak-save-",
                               ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    const fsys::path& dir = place.dir;
    const std::string& folder = place.folder;

    // Line 1 holds a record filled with 0x11 and the label "old".
    void OldLine()
    {
        fsys::remove_all(dir);
        fsys::create_directories(dir);
        std::ofstream(folder + "str.ini") << "[Profile]\nCurProfileName=A\nItemCount=2\nItem0=A\n"
                                             "Item1=B\n[Setting-EN]\nItem1=base\n";
        SettingsRecord old;
        std::fill(old.Bytes(), old.Bytes() + kRecordSize, 0x11);
        std::ofstream(folder + "config1.bin", std::ios::binary) << EncodeRecordFile(old);
        std::fill(old.Bytes(), old.Bytes() + kRecordSize, 0x33);
        std::ofstream(folder + "config.bin", std::ios::binary) << EncodeRecordFile(old);
        std::ofstream(folder + "str1.ini") << "[Setting-EN]\nItem1=old\n";
    }

    // Saves line 1 through `ops`; the window shows a record filled with 0x22 and the label
    // "new", the base files a record filled with 0x33 and the label "base".
    using Save = std::function<IoResult(ProfileStore&)>;
    void Run(FaultOps& ops, const Save& save)
    {
        PosixFileSystem fs(ops);
        SettingsStore settings;
        ProfileStore store(folder, fs, settings);
        RecordingHost host;
        host.captions = {"new", "", "", "", "", "", ""};
        store.SetPanelHost(&host);
        store.SetLabelSection("Setting-EN");
        settings.SetCurrentProfile(1);
        std::fill(settings.Working().Bytes(), settings.Working().Bytes() + kRecordSize, 0x22);
        save(store);
    }

    // Line 1 after the next start: its record file and its label.
    std::pair<std::string, std::string> Line()
    {
        PosixFileSystem fs;
        PrivateProfile ini(fs);
        EXPECT_TRUE(FinishFileChanges(fs, folder));
        std::string bytes;
        EXPECT_TRUE(fs.ReadFile(folder + "config1.bin", bytes));
        return {bytes, ini.GetString(folder + "str1.ini", "Setting-EN", "Item1")};
    }
};

TEST_F(ProfileSaveKillTest, EveryKillPointLeavesRecordAndLabelsTogether)
{
    const std::pair<const char*, Save> saves[] = {
        {"apply", [](ProfileStore& s) { return s.SaveProfileWithLabels(); }},
        {"first set-up", [](ProfileStore& s) { return s.InitialiseProfile(1); }},
    };
    for (const auto& [what, save] : saves) {
        SCOPED_TRACE(what);
        OldLine();
        const auto old = Line();
        ASSERT_EQ(old.second, "old");
        FaultOps counting;
        Run(counting, save);
        const auto saved = Line();
        ASSERT_NE(saved.first, old.first);
        ASSERT_NE(saved.second, "old");
        const int steps = counting.steps;
        ASSERT_GE(steps, 4);
        for (int at = 0; at < steps; ++at) {
            SCOPED_TRACE(at);
            OldLine();
            ASSERT_TRUE(test::KilledAtStep(at, [&](FaultOps& ops) { Run(ops, save); }))
                << "kill missed";
            const auto line = Line();
            EXPECT_TRUE(line == old || line == saved) << "label " << line.second;
        }
    }
}

}  // namespace
}  // namespace brevak
