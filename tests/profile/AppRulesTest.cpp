// The application rules: matching, the table edits, apps.ini, and renumbering with profile moves.
#include <gtest/gtest.h>

#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/AppRuleLines.h"
#include "profile/AppRules.h"

namespace brevak {
namespace {

// A rule matches when it equals one of the window's names as a whole, after trimming blanks,
// ignoring ASCII case and dropping a ".desktop" suffix on either side. The suffix is not dropped
// when nothing would remain: ".desktop" matches ".desktop", while the empty rule matches neither
// "" nor ".desktop".
TEST(AppMatchTest, RuleIdsMatchEveryNameAWindowGoesBy)
{
    struct Case {
        const char* name;
        const char* rule;
        std::vector<std::string> names;
        bool match;
    };
    const Case cases[] = {
        {"WM_CLASS class, other case", "firefox", {"Firefox", "Navigator"}, true},
        {"WM_CLASS instance", "navigator", {"Firefox", "Navigator"}, true},
        {"Wayland app id", "org.kde.dolphin", {"org.kde.dolphin"}, true},
        {"desktop file named with suffix", "steam.desktop", {"Steam"}, true},
        {"desktop file reported with suffix", "steam", {"steam.desktop"}, true},
        {"suffix in other case", "Steam.DESKTOP", {"steam"}, true},
        {"blanks around the rule", "  xeyes ", {"XEyes"}, true},
        {"part of a name is not enough", "fire", {"Firefox"}, false},
        {"a longer name is not enough", "firefox-esr", {"Firefox"}, false},
        {"the desktop matches no rule", "firefox", {}, false},
        {"empty rule matches nothing", "", {""}, false},
        {"only the suffix", ".desktop", {".desktop"}, true},
        {"suffix alone is not an empty name", "", {".desktop"}, false},
        {"non-ASCII compared as bytes", "Ärger", {"Ärger"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppIdMatches(c.rule, ActiveApplication{c.names, 0}), c.match);
    }
}

TEST(AppMatchTest, ReportedNamesAreMadeSafe)
{
    // Each control character, DEL included, becomes one question mark, so the length stays the
    // same.
    EXPECT_EQ(CleanReportedName("a\nb\x7f"), "a?b?");
    // The last character takes two bytes in UTF-8, which makes 256 in all. Cutting at 255 would
    // leave half a character, so it goes entirely and 254 bytes remain.
    const std::string longName = std::string(254, 'x') + "é";  // é crosses byte 255
    EXPECT_EQ(CleanReportedName(longName), std::string(254, 'x'));
    EXPECT_EQ(CleanReportedName(std::string(300, 'y')).size(), 255u);
}

TEST(AppRulesTest, SetReplacesTheRuleOfTheSameApplicationAndChecksInput)
{
    AppRules rules;
    std::string why;
    ASSERT_TRUE(SetAppRule(rules, "firefox", 2, why));
    ASSERT_TRUE(SetAppRule(rules, "Steam", 3, why));
    ASSERT_TRUE(SetAppRule(rules, " FIREFOX.desktop ", 4, why));  // same application
    // The third call replaces the first rule where it stands: the order is kept and the new
    // spelling is stored, without its blanks but with its suffix.
    EXPECT_EQ(rules.rules, (std::vector<AppRule>{{"FIREFOX.desktop", 4}, {"Steam", 3}}));

    struct Bad {
        const char* name;
        std::string app;
        int line;
    };
    const Bad bad[] = {
        {"empty", "  ", 1},     {"control character", "a\tb", 1},
        {"newline", "a\nb", 1}, {"too long", std::string(256, 'a'), 1},
        {"line 0", "x", 0},     {"line 7", "x", 7},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        // Cleared so that the reason checked below must come from this call and not from an
        // earlier case.
        why.clear();
        EXPECT_FALSE(SetAppRule(rules, b.app, b.line, why));
        EXPECT_FALSE(why.empty());
    }
    EXPECT_EQ(rules.rules.size(), 2u);

    // Removal compares as matching does, so "firefox" finds the stored "FIREFOX.desktop". The
    // second call has nothing left to remove and reports that.
    EXPECT_TRUE(RemoveAppRule(rules, "firefox"));
    EXPECT_FALSE(RemoveAppRule(rules, "firefox"));
    EXPECT_EQ(rules.rules, (std::vector<AppRule>{{"Steam", 3}}));

    // Starts from the one rule still present, so the names run from "app1" and the table ends up
    // exactly full.
    for (std::size_t i = rules.rules.size(); i < kMaxAppRules; ++i)
        ASSERT_TRUE(SetAppRule(rules, "app" + std::to_string(i), 1, why));
    EXPECT_FALSE(SetAppRule(rules, "one-more", 1, why));
    EXPECT_TRUE(SetAppRule(rules, "app5", 2, why)) << "replacing needs no room";
}

TEST(AppRulesTest, LineForApplicationTakesTheRuleThenTheDefault)
{
    AppRules rules;
    std::string why;
    SetAppRule(rules, "xeyes", 2, why);
    SetAppRule(rules, "XClock", 3, why);
    EXPECT_EQ(LineForApplication(rules, {{"XEyes", "xeyes"}, 0}), 2);
    EXPECT_EQ(LineForApplication(rules, {{"xclock"}, 0}), 3);
    // 0 is no profile line; it tells the caller to keep the current one.
    EXPECT_EQ(LineForApplication(rules, {{"xterm"}, 0}), 0) << "no default: stay";
    EXPECT_EQ(LineForApplication(rules, {{}, 0}), 0);
    rules.defaultLine = 1;
    EXPECT_EQ(LineForApplication(rules, {{"xterm"}, 0}), 1);
    EXPECT_EQ(LineForApplication(rules, {{}, 0}), 1) << "the desktop takes the default";
}

// Each test gets a fresh in-memory file system with just the folder in it, so no rules file exists
// until a test stores one.
class AppRulesFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs_.CreateDirectories(folder_)); }
    // at() throws when the file is missing, so a test cannot mistake a missing file for an empty
    // one.
    std::string Text() { return fs_.Files().at(folder_ + "apps.ini"); }
    // Goes around the rules writer, so a test can put in hand-made or broken content.
    void Store(const std::string& text)
    {
        ASSERT_TRUE(fs_.WriteFileAtomic(folder_ + "apps.ini", text));
    }

    // Must be declared before ini_, which is constructed from it.
    MemoryFileSystem fs_;
    PrivateProfile ini_{fs_};
    // The file name is appended directly, so the trailing slash is needed.
    std::string folder_ = "/data/";
};

TEST_F(AppRulesFileTest, RoundTripKeepsIdsAsValuesNeverAsKeys)
{
    AppRules rules;
    rules.enabled = false;
    rules.defaultLine = 6;
    rules.notify = false;
    std::string why;
    // Ids that would break a key, a section or the quoting if they were stored carelessly.
    for (const char* id : {"[Apps]", "a=b", "; not a comment", "\"quoted\"", "Enabled", "App1",
                           "'x'", "中文.desktop"})
        ASSERT_TRUE(SetAppRule(rules, id, 2, why)) << id;
    ASSERT_TRUE(WriteAppRules(ini_, folder_, rules));
    // rfind() with position 0 tests whether the text starts with this string. The ids stand to the
    // right of numbered keys, so "[Apps]" opens no section and "a=b" splits no key.
    EXPECT_EQ(Text().rfind(
                  "[Apps]\nEnabled=0\nDefault=6\nNotify=0\nApp1=[Apps]\nProfile1=2\nApp2=a=b\n", 0),
              0u)
        << Text();
    IoResult r;
    EXPECT_EQ(ReadAppRules(ini_, folder_, &r), rules);
    EXPECT_TRUE(r);

    rules = {};
    ASSERT_TRUE(WriteAppRules(ini_, folder_, rules));
    // No default is written as an empty value, not as 0.
    EXPECT_EQ(Text(), "[Apps]\nEnabled=1\nDefault=\nNotify=1\n");
    EXPECT_EQ(ReadAppRules(ini_, folder_), AppRules{});
}

TEST_F(AppRulesFileTest, ReadingSkipsWhatIsNotUsableAndKeepsTheRest)
{
    // Section and key names match in any case. App2 has no line, the line of App5 is no number,
    // App6 has no name, AppX has no number and App7 sits in another section, so all of these are
    // skipped. App1 comes before App3 although it stands later in the file, App10 sorts by its
    // number, and the blanks around its 6 do no harm.
    Store(
        "; by hand\n[apps]\nenabled = 1\nDEFAULT=9\nApp3=steam\nProfile3=4\n"
        "App1=xeyes\nProfile1=2\nApp2=noline\nApp4=STEAM\nProfile4=1\nApp5=bad\nProfile5=x\n"
        "App6=\nProfile6=1\nApp10=late\nProfile10= 6 \nAppX=odd\nProfileX=1\n"
        "[Other]\nApp7=elsewhere\nProfile7=1\n");
    const AppRules rules = ReadAppRules(ini_, folder_);
    EXPECT_TRUE(rules.enabled);
    EXPECT_EQ(rules.defaultLine, 0) << "line 9 does not exist";
    // In number order; the second rule for steam is dropped, the first one kept.
    EXPECT_EQ(rules.rules, (std::vector<AppRule>{{"xeyes", 2}, {"steam", 4}, {"late", 6}}));
}

TEST_F(AppRulesFileTest, MissingFileIsOnWithoutRulesAndUnreadableOneIsNotWrittenOver)
{
    IoResult r;
    EXPECT_EQ(ReadAppRules(ini_, folder_, &r), AppRules{});
    // A missing file counts as a successful read of the defaults, and the read must not create it.
    EXPECT_TRUE(r);
    EXPECT_FALSE(fs_.Exists(folder_ + "apps.ini"));

    // The length is given because the text contains a zero byte: 12 characters and two control
    // bytes make 14. Without it the string would end at the zero.
    Store(std::string("[Apps]\nApp1=\0\x01", 14));  // not text
    // A failed read also returns no rules, so only the result in `r` tells it from an empty table.
    EXPECT_FALSE(ReadAppRules(ini_, folder_, &r).rules.size());
    EXPECT_FALSE(r);
    // Writing and renumbering both refuse here, because either would replace content that could
    // not be read.
    EXPECT_FALSE(WriteAppRules(ini_, folder_, AppRules{}));
    EXPECT_FALSE(RemapAppRulesFile(ini_, folder_, LineMapForDelete(1)));
    EXPECT_EQ(Text(), std::string("[Apps]\nApp1=\0\x01", 14));
}

TEST_F(AppRulesFileTest, FailedWriteLeavesTheOldFile)
{
    AppRules rules;
    std::string why;
    SetAppRule(rules, "xeyes", 2, why);
    ASSERT_TRUE(WriteAppRules(ini_, folder_, rules));
    const std::string before = Text();
    fs_.FailWrites("No space left on device");
    SetAppRule(rules, "xclock", 3, why);
    const IoResult r = WriteAppRules(ini_, folder_, rules);
    EXPECT_FALSE(r);
    // The file system's own message must get through to the caller.
    EXPECT_NE(r.error.find("No space"), std::string::npos);
    EXPECT_EQ(Text(), before);
}

TEST(AppRuleLinesTest, MapsFollowDeleteInsertAndMove)
{
    struct Case {
        const char* name;
        // Takes an old line number and gives the new one, or 0 when the line is gone.
        LineMap map;
        std::vector<int> expected;  // for lines 1..6
    };
    const Case cases[] = {
        {"delete 2", LineMapForDelete(2), {1, 0, 2, 3, 4, 5}},
        {"delete 6", LineMapForDelete(6), {1, 2, 3, 4, 5, 0}},
        {"insert at 3", LineMapForInsert(3), {1, 2, 4, 5, 6, 7}},
        {"move 2 to 5", LineMapForMove(2, 5), {1, 5, 2, 3, 4, 6}},
        {"move 5 to 2", LineMapForMove(5, 2), {1, 3, 4, 5, 2, 6}},
        {"move in place", LineMapForMove(3, 3), {1, 2, 3, 4, 5, 6}},
        {"file delete of line 0",
         LineMapFor({ProfileFileChange::DeleteLine, 0, 3}),
         {0, 1, 2, 3, 4, 5}},
        {"file copy appends", LineMapFor({ProfileFileChange::CopyLine, 1, 3}), {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> got;
        for (int line = 1; line <= 6; ++line) got.push_back(c.map(line));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(AppRulesFileTest, DeletingALineRemovesItsRulesAndRenumbersTheRest)
{
    AppRules rules;
    rules.defaultLine = 2;
    std::string why;
    SetAppRule(rules, "a", 1, why);
    SetAppRule(rules, "b", 2, why);
    SetAppRule(rules, "c", 3, why);
    ASSERT_TRUE(WriteAppRules(ini_, folder_, rules));
    ASSERT_TRUE(RemapAppRulesFile(ini_, folder_, LineMapForDelete(2)));
    const AppRules after = ReadAppRules(ini_, folder_);
    // The rule for "b" goes with its line and "c" follows from 3 to 2. It is also stored as App2,
    // so the numbered keys have no gap.
    EXPECT_EQ(after.rules, (std::vector<AppRule>{{"a", 1}, {"c", 2}}));
    EXPECT_EQ(after.defaultLine, 0) << "the default profile is gone: stay";
    EXPECT_EQ(Text(),
              "[Apps]\nEnabled=1\nDefault=\nNotify=1\nApp1=a\nProfile1=1\nApp2=c\nProfile2=2\n");

    // Nothing to renumber: the file is not written at all.
    const int writes = fs_.WriteCount();
    ASSERT_TRUE(RemapAppRulesFile(ini_, folder_, LineMapForDelete(5)));
    ASSERT_TRUE(RemapAppRulesFile(ini_, "/none/", LineMapForDelete(1)));
    EXPECT_EQ(fs_.WriteCount(), writes);
}

}  // namespace
}  // namespace brevak
