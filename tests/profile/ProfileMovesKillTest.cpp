// Delete and Copy in the profile list killed (a real SIGKILL) or failed with a full disk at
// every rename, fsync and unlink they make: after the next start every line's name, record and
// labels still belong together, and the list is either the old one or the new one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/FaultFileOps.h"
#include "platform/fs/MemoryFileSystem.h"
#include "platform/fs/PosixFileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/ProfileFileMoves.h"
#include "profile/ProfileListSession.h"

namespace brevak {
namespace {

namespace fsys = std::filesystem;
using Names = std::vector<std::string>;

using test::FaultOps;

class ProfileMovesKillTest : public ::testing::Test {
protected:
    fsys::path dir = fsys::temp_directory_path() /
                     ("brevak-moves-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string folder = dir.string() + "/";

    void SetUp() override { fsys::remove_all(dir), fsys::create_directories(dir); }
    void TearDown() override { fsys::remove_all(dir); }

    // Profile i is named "P<i>" with the record "rec P<i>" and the label "P<i>".
    void Lines(int count)
    {
        fsys::remove_all(dir);
        fsys::create_directories(dir);
        std::ofstream list(folder + "str.ini");
        list << "[Profile]\nCurProfileName=P0\nItemCount=" << count << "\n";
        for (int i = 0; i < count; ++i) {
            list << "Item" << i << "=P" << i << "\n";
            std::ofstream(folder + "config" + std::to_string(i) + ".bin") << "rec P" << i;
            std::ofstream(folder + "str" + std::to_string(i) + ".ini")
                << "[Setting-EN]\nItem1=P" << i << "\n";
        }
    }

    // The list after the next start, each line checked against its files.
    Names Check()
    {
        PosixFileSystem fs;
        PrivateProfile ini(fs);
        EXPECT_TRUE(FinishFileChanges(fs, folder));
        EXPECT_FALSE(fsys::exists(folder + kFileChangesJournal));
        const std::string list = folder + "str.ini";
        const int count = ini.GetInt(list, "Profile", "ItemCount", 0);
        Names names;
        for (int i = 0; i < count; ++i) {
            const std::string name = ini.GetString(list, "Profile", "Item" + std::to_string(i));
            // A copy's files hold its source's record and label.
            const std::string source = name.rfind("Copy ", 0) == 0 ? name.substr(5) : name;
            std::string record;
            EXPECT_TRUE(fs.ReadFile(folder + "config" + std::to_string(i) + ".bin", record));
            EXPECT_EQ(record, "rec " + source) << "line " << i;
            EXPECT_EQ(
                ini.GetString(folder + "str" + std::to_string(i) + ".ini", "Setting-EN", "Item1"),
                source)
                << "line " << i;
            names.push_back(name);
        }
        for (int i = count; i < kMaxProfiles; ++i)
            EXPECT_FALSE(fsys::exists(folder + "config" + std::to_string(i) + ".bin")) << i;
        return names;
    }

    // Runs `edit` on a session over `ops`; returns its result.
    static ListEdit Edit(FaultOps& ops, const std::string& folder,
                         const std::function<ListEdit(ProfileListSession&)>& edit)
    {
        PosixFileSystem fs(ops);
        PrivateProfile ini(fs);
        SettingsStore settings;
        NewEntryFlags flags{};
        ProfileListSession session(fs, ini, folder, settings, flags);
        if (session.Open(-1))
            return ListEdit::Nothing;
        return edit(session);
    }

    struct Case {
        const char* what;
        int lines;
        std::function<ListEdit(ProfileListSession&)> edit;
        Names after;
    };

    static std::vector<Case> Cases()
    {
        const auto remove = [](int line) {
            return [line](ProfileListSession& s) {
                bool removed = false;
                s.Select(line);
                return s.Delete(removed);
            };
        };
        const auto copy = [](int line) {
            return [line](ProfileListSession& s) {
                s.Select(line);
                return s.Copy("Copy");
            };
        };
        return {
            {"delete the first of four", 4, remove(0), {"P1", "P2", "P3"}},
            {"delete the second of six", 6, remove(1), {"P0", "P2", "P3", "P4", "P5"}},
            {"delete the last of three", 3, remove(2), {"P0", "P1"}},
            {"copy the second of three", 3, copy(1), {"P0", "P1", "P2", "Copy P1"}},
        };
    }

    static Names OldNames(int lines)
    {
        Names n;
        for (int i = 0; i < lines; ++i) n.push_back("P" + std::to_string(i));
        return n;
    }
};

TEST_F(ProfileMovesKillTest, EveryKillPointLeavesTheOldOrTheNewList)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        Lines(c.lines);
        FaultOps counting;
        ASSERT_EQ(Edit(counting, folder, c.edit), ListEdit::Done);
        const int steps = counting.steps;
        ASSERT_GE(steps, 6);
        int halfDone = 0;
        for (int at = 0; at < steps; ++at) {
            SCOPED_TRACE(at);
            Lines(c.lines);
            ASSERT_TRUE(test::KilledAtStep(at, [&](FaultOps& ops) { Edit(ops, folder, c.edit); }))
                << "kill missed";
            halfDone += fsys::exists(folder + kFileChangesJournal) ? 1 : 0;
            const Names names = Check();
            EXPECT_TRUE(names == OldNames(c.lines) || names == c.after);
        }
        // Most kills land between the journal and its last file: they prove the completion.
        EXPECT_GE(halfDone, steps / 2);
    }
}

TEST_F(ProfileMovesKillTest, AFullDiskAtEveryStepLeavesTheOldOrTheNewList)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        Lines(c.lines);
        FaultOps counting;
        ASSERT_EQ(Edit(counting, folder, c.edit), ListEdit::Done);
        for (int at = 0; at < counting.steps; ++at) {
            SCOPED_TRACE(at);
            Lines(c.lines);
            FaultOps ops;
            ops.fault = FaultOps::Fault::NoSpace;
            ops.at = at;
            const ListEdit result = Edit(ops, folder, c.edit);
            const bool changed =
                fsys::exists(folder + kFileChangesJournal) || result == ListEdit::Done;
            // A failure before the journal changes nothing; after it, the next start finishes.
            EXPECT_EQ(Check(), changed ? c.after : OldNames(c.lines));
        }
    }
}

TEST(FileChangesJournal, ADamagedJournalIsSetAsideAndNothingApplied)
{
    MemoryFileSystem fs;
    ASSERT_TRUE(fs.CreateDirectories("/d"));
    ASSERT_TRUE(fs.WriteFileAtomic("/d/a", "old"));
    for (const std::string& journal :
         {std::string("brevak file changes 1\na\n+9\nnew"), std::string("nonsense"),
          std::string("brevak file changes 1\n../x\n-\nend\n")}) {
        ASSERT_TRUE(fs.WriteFileAtomic(std::string("/d/") + kFileChangesJournal, journal));
        EXPECT_FALSE(FinishFileChanges(fs, "/d/"));
        EXPECT_EQ(fs.Files().at("/d/a"), "old");
        EXPECT_FALSE(FileChangesPending(fs, "/d/"));
        EXPECT_EQ(fs.Files().at(std::string("/d/") + kFileChangesJournal + ".bad"), journal);
    }
}

}  // namespace
}  // namespace brevak
