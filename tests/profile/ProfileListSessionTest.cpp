/*
 * Exercises the editing of a profile list kept in str.ini next to numbered record and text files,
 * one pair per line. The first tests check the naming rules alone. The later ones lay out a
 * folder, edit through a session and then compare the session's names with the list file, the
 * numbered files, the settings and the new-line flags. These must agree because a profile is tied
 * to its files only by its line number: an edit that shifts lines has to shift files, flags and
 * the current profile with them.
 */
#include "ProfileFixture.h"
#include "profile/ProfileListSession.h"

namespace brevak {
namespace {

using Names = std::vector<std::string>;

// The last line decides the new name. A number after its blank is raised by one and put after the
// given word, so "PROFILE 3" gives "Profile 4". Without a blank the whole name gets the line
// count, so five lines ending in "Gaming" give "Gaming 5". A blank without a number gives the word
// and the line count. A name already taken moves on to the next number.
TEST(ProfileListNames, NewAndCopyFollowTheNamingRuleWithoutDuplicates)
{
    const struct {
        const char* what;
        Names names;
        std::string expected;
    } news[] = {
        {"empty list", {}, "Profile 1"},
        {"number after the blank", {"Profile 1", "PROFILE 3"}, "Profile 4"},
        {"no blank: the line count", {"A 1", "B 2", "C 3", "D 4", "Gaming"}, "Gaming 5"},
        {"no number after the blank", {"Profile 1", "My Gaming"}, "Profile 2"},
        {"taken name counts on", {"Profile 2", "Profile 1"}, "Profile 3"},
        {"huge number", {"P 99999999999"}, "Profile 2147483648"},
    };
    for (const auto& c : news) EXPECT_EQ(NewEntryName(c.names, "Profile"), c.expected) << c.what;

    // The prefix goes in front of the whole name, and a number from 2 up is added only if that
    // result is taken. With "Kopieren" nothing clashes, so the existing "Copy" names do not
    // matter.
    EXPECT_EQ(CopyEntryName({"PROFILE 2"}, 0, "Copy"), "Copy PROFILE 2");
    EXPECT_EQ(CopyEntryName({"A", "Copy A"}, 0, "Copy"), "Copy A 2");
    EXPECT_EQ(CopyEntryName({"A", "Copy A", "Copy A 2"}, 0, "Kopieren"), "Kopieren A");
    // A name at the length limit keeps its number when it is made unique.
    const std::string longName(1023, 'x');
    // "Copy " and 1018 characters make exactly 1023, so the first candidate is already in the
    // list. The unique name has to give up two more characters to fit " 2": 1021 + 2 = 1023.
    const std::string copied =
        CopyEntryName({longName, "Copy " + longName.substr(0, 1018)}, 0, "Copy");
    EXPECT_EQ(copied.size(), 1023u);
    EXPECT_EQ(copied.substr(1021), " 2");
}

TEST(ProfileListNames, StoredFormIsOneLineOfAtMost1023Characters)
{
    // Each line-break character becomes one blank, so "\r\n" leaves two, while a NUL is dropped
    // without a replacement.
    EXPECT_EQ(StoredProfileName("a\nb\r\nc"), "a b  c");
    EXPECT_EQ(StoredProfileName(std::string("a\0b", 3)), "ab");
    EXPECT_EQ(StoredProfileName("[x]=y"), "[x]=y");
    EXPECT_EQ(StoredProfileName(std::string(10000, 'n')).size(), 1023u);
    // Characters, not bytes: a sequence is never cut.
    std::string wide;
    for (int i = 0; i < 1100; ++i) wide += "檔";
    // The character takes three bytes in UTF-8, so 1023 of them are 3069 bytes; a limit counted in
    // bytes would fail here.
    EXPECT_EQ(StoredProfileName(wide).size(), 1023u * 3);
}

class ProfileListSessionTest : public ProfileFixture {
protected:
    // The session works on this array in place: tests set flags after the session is built and
    // read back what an edit made of them.
    NewEntryFlags flags{};
    ProfileListSession session{fs, ini, kFolder, settings, flags};

    // A list of `names` whose profile n has the files "rec n" / "txt n".
    void Lines(const Names& names, int current)
    {
        Provision();
        std::string text = "[Skins]\nLan=EN\n[Profile]\nCurProfileName=" + names[current] +
                           "\nItemCount=" + std::to_string(names.size()) + "\n";
        for (std::size_t i = 0; i < names.size(); ++i) {
            text += "Item" + std::to_string(i) + "=" + names[i] + "\n";
            Put("config" + std::to_string(i) + ".bin", "rec " + std::to_string(i));
            Put("str" + std::to_string(i) + ".ini", "txt " + std::to_string(i));
        }
        // Lines past the end of the list start without files, so any file found there later was
        // made by the edit under test.
        for (std::size_t i = names.size(); i < 6; ++i) {
            fs.RemoveFile(Path("config" + std::to_string(i) + ".bin"));
            fs.RemoveFile(Path("str" + std::to_string(i) + ".ini"));
        }
        Put("str.ini", text);
        settings.SetCurrentProfile(static_cast<uint8_t>(current));
        settings.SetLastSwitchedProfile(current);
        // Open returns a problem, which is false when the list is usable. A failed assertion here
        // or in Put leaves only the helper; the test body goes on.
        ASSERT_FALSE(session.Open(current));
    }
    void Put(const std::string& name, const std::string& bytes)
    {
        ASSERT_TRUE(fs.WriteFileAtomic(Path(name), bytes));
    }
    // Reads the list from the file and not from the session, so that a change made only in memory
    // shows up as a difference.
    Names Stored()
    {
        Names names;
        const int n = ini.GetInt(Path("str.ini"), "Profile", "ItemCount", 0);
        for (int i = 0; i < n; ++i)
            names.push_back(ini.GetString(Path("str.ini"), "Profile", "Item" + std::to_string(i)));
        return names;
    }
    std::string CurrentName()
    {
        return ini.GetString(Path("str.ini"), "Profile", "CurProfileName");
    }
};

TEST_F(ProfileListSessionTest, DeletingAMiddleLineMovesTheLaterProfilesFilesWithTheirNames)
{
    Lines({"A", "B", "C", "D"}, 3);
    // Marks D's line as new to show that the flag moves with the line: it is expected at index 2
    // after the delete.
    flags[3] = true;
    session.Select(1);
    // Starts with the opposite of the expected result, so the check fails if Delete leaves it
    // unset.
    bool activeRemoved = true;
    ASSERT_EQ(session.Delete(activeRemoved), ListEdit::Done);

    EXPECT_FALSE(activeRemoved);
    EXPECT_EQ(session.Names(), (Names{"A", "C", "D"}));
    EXPECT_EQ(Stored(), (Names{"A", "C", "D"}));
    EXPECT_EQ(session.Selected(), 1);
    EXPECT_EQ(File("config0.bin"), "rec 0");
    EXPECT_EQ(File("config1.bin"), "rec 2");
    EXPECT_EQ(File("str1.ini"), "txt 2");
    EXPECT_EQ(File("config2.bin"), "rec 3");
    EXPECT_EQ(File("str2.ini"), "txt 3");
    EXPECT_FALSE(fs.Exists(Path("config3.bin")));
    // The emptied line is left as a new data folder has it: the language, not D's labels.
    EXPECT_EQ(ini.GetString(Path("str3.ini"), "Skins", "Lan"), "EN");
    EXPECT_FALSE(ini.HasSection(Path("str3.ini"), "Profile"));
    // The profile in use is D wherever its files are.
    EXPECT_EQ(settings.CurrentProfile(), 2);
    EXPECT_EQ(settings.LastSwitchedProfile(), 2);
    EXPECT_EQ(CurrentName(), "D");
    EXPECT_EQ(flags, (NewEntryFlags{false, false, true, false, false, false}));
}

TEST_F(ProfileListSessionTest, DeletingTheActiveOrTheLastLine)
{
    Lines({"A", "B", "C"}, 2);
    session.Select(2);
    bool activeRemoved = false;
    ASSERT_EQ(session.Delete(activeRemoved), ListEdit::Done);
    EXPECT_TRUE(activeRemoved);
    EXPECT_EQ(session.Selected(), 1);
    EXPECT_EQ(settings.CurrentProfile(), 1);
    EXPECT_EQ(settings.LastSwitchedProfile(), -1);  // nothing loaded yet
    EXPECT_EQ(File("config1.bin"), "rec 1");
    EXPECT_FALSE(fs.Exists(Path("config2.bin")));

    session.Select(0);
    ASSERT_EQ(session.Delete(activeRemoved), ListEdit::Done);
    EXPECT_FALSE(activeRemoved);
    EXPECT_EQ(File("config0.bin"), "rec 1");
    EXPECT_EQ(settings.CurrentProfile(), 0);
    // One line left: refused.
    EXPECT_EQ(session.Delete(activeRemoved), ListEdit::Nothing);
    EXPECT_EQ(Stored(), (Names{"B"}));
}

TEST_F(ProfileListSessionTest, ALineLeftWithoutFilesStartsInTheFoldersLanguageWithBaseLabels)
{
    // Deleting the last line once removed its text file; a new line there, never used, then
    // gave its files to the line before it when that was deleted, and the next start knew no
    // language.
    Provision("de_DE.UTF-8");
    const std::string baseLabel = ini.GetString(Path("str.ini"), "Setting-DE", "Item1");
    ASSERT_FALSE(baseLabel.empty());
    ASSERT_FALSE(session.Open(0));
    ASSERT_EQ(session.Copy("Kopieren"), ListEdit::Done);
    session.Select(1);
    bool activeRemoved = false;
    ASSERT_EQ(session.Delete(activeRemoved), ListEdit::Done);
    ASSERT_EQ(session.New("Profil"), ListEdit::Done);
    session.Select(0);
    ASSERT_EQ(session.Delete(activeRemoved), ListEdit::Done);
    ASSERT_TRUE(activeRemoved);
    for (const char* name : {"str0.ini", "str1.ini"}) {
        EXPECT_EQ(ini.GetString(Path(name), "Skins", "Lan"), "DE") << name;
        EXPECT_EQ(ini.GetString(Path(name), "Setting-DE", "Item1"), baseLabel) << name;
        EXPECT_FALSE(ini.HasSection(Path(name), "Profile")) << name;
    }
    EXPECT_FALSE(fs.Exists(Path("config0.bin")));

    // The next start takes the line's language and sets it up with its labels.
    store.SetLabelSection("Setting-DE");
    ASSERT_TRUE(store.StartUp({}));
    EXPECT_TRUE(store.FellBackFrom().file.empty()) << store.FellBackFrom().code;
    EXPECT_EQ(ini.GetString(Path("str0.ini"), "Profile", "IsDefault"), "Y");
    EXPECT_EQ(ini.GetString(Path("str0.ini"), "Setting-DE", "Item1"), baseLabel);
    EXPECT_TRUE(fs.Exists(Path("config0.bin")));
}

TEST_F(ProfileListSessionTest, CopyDuplicatesTheFilesAndTheLimitHolds)
{
    Lines({"A", "B"}, 0);
    session.Select(1);
    ASSERT_EQ(session.Copy("Copy"), ListEdit::Done);
    EXPECT_EQ(Stored(), (Names{"A", "B", "Copy B"}));
    EXPECT_EQ(File("config2.bin"), "rec 1");
    EXPECT_EQ(File("str2.ini"), "txt 1");
    EXPECT_EQ(CurrentName(), "A");
    EXPECT_FALSE(session.IsNewEntry(2));

    // Three new lines bring the list from three to the limit of six. The snapshot of all files
    // then proves that a refused New or Copy writes nothing.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(session.New("Profile"), ListEdit::Done);
    EXPECT_EQ(session.Names().size(), 6u);
    const auto files = fs.Files();
    EXPECT_EQ(session.New("Profile"), ListEdit::Full);
    EXPECT_EQ(session.Copy("Copy"), ListEdit::Full);
    EXPECT_EQ(session.Names().size(), 6u);
    EXPECT_EQ(fs.Files(), files);
}

TEST_F(ProfileListSessionTest, CloseAsksToInitialiseANewLineOnce)
{
    Lines({"PROFILE 3"}, 0);
    ASSERT_EQ(session.New("Profile"), ListEdit::Done);
    EXPECT_EQ(session.Names().back(), "Profile 4");
    EXPECT_TRUE(session.IsNewEntry(1));

    // Close gives action 3 for a line still flagged as new and clears the flag, so closing on the
    // same line again gives 2.
    ProfileListSession::CloseAction a = session.Close();
    EXPECT_EQ(a.action, 3);
    EXPECT_EQ(a.line, 1);
    EXPECT_EQ(CurrentName(), "Profile 4");
    EXPECT_EQ(settings.CurrentProfile(), 1);
    EXPECT_FALSE(flags[1]);

    ASSERT_FALSE(session.Open(1));
    a = session.Close();
    EXPECT_EQ(a.action, 2);
    EXPECT_EQ(a.line, 1);
}

TEST_F(ProfileListSessionTest, NewLineFlagsOutliveTheListUntilClosedOnThem)
{
    Lines({"A"}, 0);
    ASSERT_EQ(session.New("Profile"), ListEdit::Done);
    session.Select(0);
    EXPECT_EQ(session.Close().action, 2);
    ProfileListSession again(fs, ini, kFolder, settings, flags);
    ASSERT_FALSE(again.Open(0));
    again.Select(1);
    EXPECT_EQ(again.Close().action, 3);
}

TEST_F(ProfileListSessionTest, ClosingOnALineAnEarlierLineNamesMakesItsNameItsOwn)
{
    Lines({"Game", "GAME", "Work"}, 0);  // edited by hand
    session.Select(1);
    EXPECT_EQ(session.Close().line, 1);
    EXPECT_EQ(Stored(), (Names{"Game", "GAME 2", "Work"}));
    EXPECT_EQ(CurrentName(), "GAME 2");
    EXPECT_EQ(session.Names()[1], "GAME 2");
}

TEST_F(ProfileListSessionTest, RenameStoresWhatTheFileWillHold)
{
    Lines({"A", "B"}, 0);
    EXPECT_TRUE(session.Rename(0, "x\ny"));
    EXPECT_EQ(session.Names()[0], "x y");
    EXPECT_FALSE(session.Rename(0, "B"));
    EXPECT_FALSE(session.Rename(0, "b"));  // one name for the current-line rule
    EXPECT_FALSE(session.Rename(0, ""));
    EXPECT_FALSE(session.Rename(1, "x\ry"));  // the same as line 0 once stored
    EXPECT_TRUE(session.Rename(1, "  "));
    // A name that looks like a section header or a key is allowed; the last check shows that it
    // does not disturb the real [Skins] section.
    EXPECT_TRUE(session.Rename(1, "[Skins]=1"));
    session.Select(1);
    session.Close();
    EXPECT_EQ(Stored(), (Names{"x y", "[Skins]=1"}));
    EXPECT_EQ(CurrentName(), "[Skins]=1");
    EXPECT_EQ(ini.GetString(Path("str.ini"), "Skins", "Lan"), "EN");
}

TEST_F(ProfileListSessionTest, OpeningKeepsTheActiveLineAndTheProfileInUse)
{
    Lines({"Gaming 10", "Gaming 1", "B"}, 1);
    EXPECT_EQ(session.Selected(), 1);  // the exact name, not the first prefix
    settings.SetCurrentProfile(2);
    ASSERT_FALSE(session.Open(2));
    EXPECT_EQ(session.Selected(), 2);
    EXPECT_EQ(settings.CurrentProfile(), 2);
}

TEST_F(ProfileListSessionTest, AnUnusableListIsReportedAndNeverWritten)
{
    using Kind = ProfileListProblem::Kind;
    Provision();
    const struct {
        const char* what;
        std::string text;
        Kind kind;
        std::string detail;
    } cases[] = {
        {"count 7", "[Profile]\nItemCount=7\nItem0=A\n", Kind::BadCount, "7"},
        {"count 0", "[Profile]\nItemCount=0\n", Kind::BadCount, "0"},
        {"no count", "\x01\x02garbage\xff", Kind::BadCount, ""},
        {"not a number", "[Profile]\nItemCount=six\n", Kind::BadCount, "six"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put("str.ini", c.text);
        const ProfileListProblem p = session.Open(0);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.detail, c.detail);
        // The session still held names from the previous state of the list only if Open failed to
        // clear them; a refused list must leave none to edit.
        EXPECT_TRUE(session.Names().empty());
        EXPECT_EQ(File("str.ini"), c.text);
    }
    fs.FailReads(Path("str.ini"));
    EXPECT_EQ(session.Open(0).kind, Kind::Unreadable);
    ASSERT_TRUE(fs.RemoveFile(Path("str.ini")));
    EXPECT_EQ(session.Open(0).kind, Kind::Missing);
}

TEST_F(ProfileListSessionTest, NoFileMovesWhenTheListBecameUnreadable)
{
    Lines({"A", "B", "C"}, 0);
    // The session keeps its good list in memory while the file turns bad underneath it. Delete and
    // Copy must notice this before they touch a numbered file, and Close must not write the list
    // back.
    Put("str.ini", "[Profile]\nItemCount=9\n");
    const auto files = fs.Files();
    session.Select(1);
    bool activeRemoved = false;
    EXPECT_EQ(session.Delete(activeRemoved), ListEdit::Failed);
    EXPECT_EQ(session.Copy("Copy"), ListEdit::Failed);
    session.Close();
    EXPECT_EQ(fs.Files(), files);
    EXPECT_NE(session.LastError().error.find("str.ini"), std::string::npos);
}

TEST_F(ProfileListSessionTest, AFailedMoveLeavesTheListAsItWas)
{
    Lines({"A", "B", "C"}, 0);
    session.Select(0);
    fs.FailWrites("No space left on device");
    bool activeRemoved = false;
    EXPECT_EQ(session.Delete(activeRemoved), ListEdit::Failed);
    fs.FailWrites("");
    EXPECT_EQ(session.Names(), (Names{"A", "B", "C"}));
    EXPECT_EQ(Stored(), (Names{"A", "B", "C"}));
    EXPECT_EQ(File("config1.bin"), "rec 1");
    // The error names the journal, so the edit stopped at its first write, before any profile's
    // files were moved.
    EXPECT_NE(session.LastError().error.find(std::string(kFileChangesJournal) + ": No space left"),
              std::string::npos);
}

}  // namespace
}  // namespace brevak
