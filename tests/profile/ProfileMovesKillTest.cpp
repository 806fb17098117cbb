// Delete and Copy in the profile list killed (a real SIGKILL) or failed with a full disk at
// every rename, fsync and unlink they make: after the next start every line's name, record and
// labels still belong together, a line without a profile has no record and the base text file
// (never none: it holds the language), and the list is either the old one or the new one.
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

    // Profile i is named "P<i>" with the record "rec P<i>" and the label "P<i>"; the lines from
    // `withFiles` on are "N<i>", new lines never used. As in a new data folder, every line
    // without a profile (those and the ones past the list) has the base text file only.
    void Lines(int count, int withFiles = kMaxProfiles)
    {
        fsys::remove_all(dir);
        fsys::create_directories(dir);
        const std::string base = "[Setting-EN]\nItem1=Base\n[Skins]\nLan=EN\n";
        std::ofstream list(folder + "str.ini");
        list << base << "[Profile]\nCurProfileName=P0\nItemCount=" << count << "\n";
        for (int i = 0; i < kMaxProfiles; ++i) {
            const std::string n = std::to_string(i);
            const bool profile = i < std::min(count, withFiles);
            if (i < count)
                list << "Item" << n << "=" << (profile ? "P" : "N") << n << "\n";
            if (!profile) {
                std::ofstream(folder + "str" + n + ".ini") << base;
                continue;
            }
            std::ofstream(folder + "config" + n + ".bin") << "rec P" << n;
            std::ofstream(folder + "str" + n + ".ini") << "[Setting-EN]\nItem1=P" << n << "\n";
        }
    }

    // A line without a profile: no record, and the base text file (the language and the base
    // labels), neither missing nor another profile's.
    void ExpectNoProfile(PrivateProfile& ini, int i)
    {
        const std::string text = folder + "str" + std::to_string(i) + ".ini";
        EXPECT_FALSE(fsys::exists(folder + "config" + std::to_string(i) + ".bin")) << i;
        EXPECT_EQ(ini.GetString(text, "Skins", "Lan"), "EN") << "line " << i;
        EXPECT_EQ(ini.GetString(text, "Setting-EN", "Item1"), "Base") << "line " << i;
        EXPECT_FALSE(ini.HasSection(text, "Profile")) << "line " << i;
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
            names.push_back(name);
            if (source[0] == 'N') {
                ExpectNoProfile(ini, i);
                continue;
            }
            std::string record;
            EXPECT_TRUE(fs.ReadFile(folder + "config" + std::to_string(i) + ".bin", record));
            EXPECT_EQ(record, "rec " + source) << "line " << i;
            EXPECT_EQ(
                ini.GetString(folder + "str" + std::to_string(i) + ".ini", "Setting-EN", "Item1"),
                source)
                << "line " << i;
        }
        for (int i = count; i < kMaxProfiles; ++i) ExpectNoProfile(ini, i);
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
        // A session that stops here has edited nothing; the counting runs assert Done and so
        // notice it.
        if (session.Open(-1))
            return ListEdit::Nothing;
        return edit(session);
    }

    struct Case {
        const char* what;
        int lines;
        int withFiles;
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
            {"delete the first of four", 4, 4, remove(0), {"P1", "P2", "P3"}},
            {"delete the second of six", 6, 6, remove(1), {"P0", "P2", "P3", "P4", "P5"}},
            {"delete the last of three", 3, 3, remove(2), {"P0", "P1"}},
            {"copy the second of three", 3, 3, copy(1), {"P0", "P1", "P2", "Copy P1"}},
            {"delete the line before a new one", 3, 2, remove(1), {"P0", "N2"}},
            {"copy a new line", 2, 1, copy(1), {"P0", "N1", "Copy N1"}},
        };
    }

    static Names OldNames(const Case& c)
    {
        Names n;
        for (int i = 0; i < c.lines; ++i)
            n.push_back((i < c.withFiles ? "P" : "N") + std::to_string(i));
        return n;
    }
};

TEST_F(ProfileMovesKillTest, EveryKillPointLeavesTheOldOrTheNewList)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        Lines(c.lines, c.withFiles);
        FaultOps counting;
        ASSERT_EQ(Edit(counting, folder, c.edit), ListEdit::Done);
        const int steps = counting.steps;
        ASSERT_GE(steps, 6);
        int halfDone = 0;
        for (int at = 0; at < steps; ++at) {
            SCOPED_TRACE(at);
            Lines(c.lines, c.withFiles);
            ASSERT_TRUE(test::KilledAtStep(at, [&](FaultOps& ops) { Edit(ops, folder, c.edit); }))
                << "kill missed";
            halfDone += fsys::exists(folder + kFileChangesJournal) ? 1 : 0;
            const Names names = Check();
            EXPECT_TRUE(names == OldNames(c) || names == c.after);
        }
        // Most kills land between the journal and its last file: they prove the completion.
        EXPECT_GE(halfDone, steps / 2);
    }
}

TEST_F(ProfileMovesKillTest, AFullDiskAtEveryStepLeavesTheOldOrTheNewList)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        Lines(c.lines, c.withFiles);
        FaultOps counting;
        ASSERT_EQ(Edit(counting, folder, c.edit), ListEdit::Done);
        for (int at = 0; at < counting.steps; ++at) {
            SCOPED_TRACE(at);
            Lines(c.lines, c.withFiles);
            FaultOps ops;
            ops.fault = FaultOps::Fault::NoSpace;
            ops.at = at;
            const ListEdit result = Edit(ops, folder, c.edit);
            const bool changed =
                fsys::exists(folder + kFileChangesJournal) || result == ListEdit::Done;
            // A failure before the journal changes nothing; after it, the next start finishes.
            EXPECT_EQ(Check(), changed ? c.after : OldNames(c));
        }
    }
}

// The first journal breaks off without the closing "end" line, the second has no known header, and
// the third is complete but names a path outside the folder. Each must be refused as a whole,
// leaving /d/a as it was.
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
        // The second and third rounds find a .bad file from the round before, so setting a journal
        // aside must also replace an older one.
        EXPECT_EQ(fs.Files().at(std::string("/d/") + kFileChangesJournal + ".bad"), journal);
    }
}

}  // namespace
}  // namespace brevak
