// A macro rename killed (a real SIGKILL) or failed with a full disk at every rename, fsync and
// unlink it makes: after the next start the macro file and every profile's labels name the
// macro alike, under its old name or its new one, and the macro keeps its steps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "macro/MacroFile.h"
#include "macro/MacroManager.h"
#include "macro/MacroRename.h"
#include "platform/FaultFileOps.h"
#include "platform/fs/PosixFileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/ProfileFileMoves.h"

namespace brevak {
namespace {

namespace fsys = std::filesystem;

using test::FaultOps;

class MacroRenameKillTest : public ::testing::Test {
protected:
    fsys::path dir = fsys::temp_directory_path() /
                     ("brevak-rename-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string folder = dir.string() + "/";

    void SetUp() override { Files(); }
    void TearDown() override { fsys::remove_all(dir); }

    // Macros "Fast" and "Slow"; profiles 0 and 2 and the list's labels run "Fast".
    void Files()
    {
        fsys::remove_all(dir);
        fsys::create_directories(dir);
        std::ofstream(folder + "record.ini")
            << "[MacroName]\nMacroCount=2\n0=Fast\n1=Slow\n"
               "[Fast]\nDelayTimeSelStatus=0\nMacroLoopTimes=1\nItemCount=2\nItem0=A   Dn\n"
               "Item1=A   Up\n"
               "[Slow]\nDelayTimeSelStatus=0\nMacroLoopTimes=1\nItemCount=1\nItem0=B   Dn\n";
        std::ofstream(folder + "str.ini")
            << "[Profile]\nItemCount=3\n[Setting-EN]\nItem2=Macro:Fast\n";
        for (int i = 0; i < 3; ++i)
            std::ofstream(folder + "str" + std::to_string(i) + ".ini")
                << "[Setting-EN]\nItem1=Key-F5\nItem2=" << (i == 1 ? "Macro:Slow" : "Macro:Fast")
                << "\n";
    }

    // Renames "Fast" to "Quick" as the window's macro manager does.
    static IoResult Rename(FaultOps& ops, const std::string& folder)
    {
        PosixFileSystem fs(ops);
        PrivateProfile ini(fs);
        MacroManager manager(ini, folder + "record.ini");
        manager.SetRenameWrites(RenameWithLabels(fs, folder));
        manager.Open();
        if (!manager.BeginRename(0))
            return IoResult::FromErrno(EINVAL);
        manager.EndRename("Quick", true);
        const std::optional<IoResult> failed = manager.TakeWriteError();
        return failed ? *failed : IoResult::Ok();
    }

    // The name the files give the renamed macro after the next start; "" when they disagree.
    std::string Check()
    {
        PosixFileSystem fs;
        PrivateProfile ini(fs);
        EXPECT_TRUE(FinishFileChanges(fs, folder));
        EXPECT_FALSE(fsys::exists(folder + kFileChangesJournal));
        MacroFile file(ini, folder + "record.ini");
        const std::vector<std::string> names = file.ReadNames();
        if (names.size() != 2 || names[1] != "Slow")
            return "";
        const std::string& name = names[0];
        EXPECT_EQ(file.ReadMacro(name).items, (std::vector<std::string>{"A   Dn", "A   Up"}));
        EXPECT_EQ(file.ReadMacro("Slow").items, (std::vector<std::string>{"B   Dn"}));
        const std::string caption = "Macro:" + name;
        bool together = ini.GetString(folder + "str.ini", "Setting-EN", "Item2") == caption;
        for (int i = 0; i < 3; ++i) {
            const std::string labels = folder + "str" + std::to_string(i) + ".ini";
            together =
                together && ini.GetString(labels, "Setting-EN", "Item1") == "Key-F5" &&
                ini.GetString(labels, "Setting-EN", "Item2") == (i == 1 ? "Macro:Slow" : caption);
        }
        return together ? name : "";
    }
};

TEST_F(MacroRenameKillTest, EveryKillPointLeavesTheOldOrTheNewName)
{
    FaultOps counting;
    ASSERT_TRUE(Rename(counting, folder));
    EXPECT_EQ(Check(), "Quick");
    const int steps = counting.steps;
    ASSERT_GE(steps, 8);
    int halfDone = 0;
    bool sawOld = false;
    bool sawNew = false;
    for (int at = 0; at < steps; ++at) {
        SCOPED_TRACE(at);
        Files();
        ASSERT_TRUE(test::KilledAtStep(at, [&](FaultOps& ops) { (void)Rename(ops, folder); }))
            << "kill missed";
        halfDone += fsys::exists(folder + kFileChangesJournal) ? 1 : 0;
        const std::string name = Check();
        EXPECT_TRUE(name == "Fast" || name == "Quick") << "files disagree";
        sawOld = sawOld || name == "Fast";
        sawNew = sawNew || name == "Quick";
    }
    // Kills between the journal and its last file prove the completion at the next start.
    EXPECT_GE(halfDone, steps / 2);
    EXPECT_TRUE(sawOld && sawNew);
}

TEST_F(MacroRenameKillTest, AFullDiskAtEveryStepLeavesTheOldOrTheNewName)
{
    FaultOps counting;
    ASSERT_TRUE(Rename(counting, folder));
    const int steps = counting.steps;
    for (int at = 0; at < steps; ++at) {
        SCOPED_TRACE(at);
        Files();
        FaultOps ops;
        ops.fault = FaultOps::Fault::NoSpace;
        ops.at = at;
        const IoResult r = Rename(ops, folder);
        // A failure is reported, never taken for success.
        EXPECT_FALSE(r) << "the full disk went unnoticed";
        const std::string name = Check();
        EXPECT_TRUE(name == "Fast" || name == "Quick") << "files disagree";
    }
}

}  // namespace
}  // namespace brevak
