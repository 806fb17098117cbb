/*
 * Checks that the profile list in str.ini is read into names and a selected line, and that writing
 * such a list puts both back. Either direction also changes the settings: the selected line
 * becomes the current profile, and a list written without a selection makes it 0. Read rebuilds
 * the file for each sample, and the final test passes a written list to the store's loader to show
 * that both find the same line.
 */
#include "ProfileFixture.h"
#include "profile/ProfileList.h"

namespace brevak {
namespace {

class ProfileListTest : public ProfileFixture {
protected:
    ProfileList Read(const std::string& section)
    {
        EXPECT_TRUE(fs.CreateDirectories(kFolder));
        // The header is in capitals here while the writer makes [Profile], so each sample also
        // needs section names matched without regard to case.
        EXPECT_TRUE(fs.WriteFileAtomic(Path("str.ini"), "[Skins]\nLan=EN\n[PROFILE]\n" + section));
        return ReadProfileList(fs, ini, Path("str.ini"), settings);
    }
};

TEST_F(ProfileListTest, ReadSelectsTheFirstLineNamedAsCurrentElseTheFirstBeginningWithIt)
{
    settings.SetCurrentProfile(5);
    ProfileList list = Read(
        "ItemCount=3\nItem0=Gaming 10\nItem1=Gaming 1\nItem2=gaming 1\nCurProfileName=GAMING 1\n");
    EXPECT_EQ(list.names, (std::vector<std::string>{"Gaming 10", "Gaming 1", "gaming 1"}));
    EXPECT_EQ(list.selected, 1);  // equal without regard to case, the first such line
    EXPECT_EQ(settings.CurrentProfile(), 1);

    list = Read("ItemCount=2\nItem0=Work\nItem1=Gaming 10\nCurProfileName=GAMING\n");
    EXPECT_EQ(list.selected, 1);  // only a prefix: the list box's search

    settings.SetCurrentProfile(5);
    list = Read("ItemCount=2\nItem0=A\nItem1=B\nCurProfileName=C\n");
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(settings.CurrentProfile(), 5);
}

TEST_F(ProfileListTest, UnusableCountsGiveAnEmptyList)
{
    // 4294967295 is 2^32 - 1, the same 32 bits as -1, so neither may pass as a large count.
    for (const char* count : {"0", "7", "abc", "-1", "4294967295"}) {
        EXPECT_TRUE(
            Read(std::string("ItemCount=") + count + "\nItem0=A\nCurProfileName=A\n").names.empty())
            << count;
    }
    EXPECT_TRUE(ReadProfileList(fs, ini, "/nowhere/str.ini", settings).names.empty());
}

TEST_F(ProfileListTest, WriteReplacesTheSectionAndSetsTheCurrentProfile)
{
    Read("ItemCount=3\nItem0=A\nItem1=B\nItem2=C\nCurProfileName=A\nExtra=1\n");
    // The section added after the list has an Item1 of its own, so a write that reached beyond the
    // list's section would show.
    ASSERT_TRUE(
        fs.WriteFileAtomic(Path("str.ini"), File("str.ini") + "[Setting-EN]\nItem1=Click\n"));
    const ProfileList list{{"A", "Renamed B"}, 1};
    ASSERT_TRUE(WriteProfileList(fs, ini, Path("str.ini"), list, settings));
    EXPECT_EQ(File("str.ini"),
              "[Skins]\nLan=EN\n[Profile]\nCurProfileName=Renamed B\nItemCount=2\nItem0=A\n"
              "Item1=Renamed B\n[Setting-EN]\nItem1=Click\n");
    EXPECT_EQ(settings.CurrentProfile(), 1);

    ASSERT_TRUE(WriteProfileList(fs, ini, Path("str.ini"), {{"A", "B"}, -1}, settings));
    EXPECT_EQ(ini.GetString(Path("str.ini"), "Profile", "CurProfileName"), "A");
    EXPECT_EQ(settings.CurrentProfile(), 0);

    ASSERT_TRUE(WriteProfileList(fs, ini, Path("str.ini"), {}, settings));
    EXPECT_EQ(ini.GetKeys(Path("str.ini"), "Profile"),
              (std::vector<std::string>{"CurProfileName"}));
}

TEST_F(ProfileListTest, WriteNeedsAnExistingFile)
{
    ASSERT_TRUE(fs.CreateDirectories(kFolder));
    ASSERT_TRUE(WriteProfileList(fs, ini, Path("str.ini"), {{"A"}, 0}, settings));
    EXPECT_FALSE(fs.Exists(Path("str.ini")));
}

TEST_F(ProfileListTest, ListWrittenThenReadDrivesTheNextLoad)
{
    Provision();
    ProfileList list = ReadProfileList(fs, ini, Path("str.ini"), settings);
    list.names.push_back("Profile 2");
    list.selected = 1;
    ASSERT_TRUE(WriteProfileList(fs, ini, Path("str.ini"), list, settings));
    // Writing the list has moved the index to 1; put back to 0, the 1 checked below has to come
    // from the list.
    settings.SetCurrentProfile(0);
    PutRecord("config1.bin", Filled(0x12));
    ASSERT_TRUE(store.LoadCurrentProfile());
    EXPECT_EQ(settings.CurrentProfile(), 1);
    EXPECT_EQ(settings.Working().sensitivityX, 0x12);
}

}  // namespace
}  // namespace brevak
