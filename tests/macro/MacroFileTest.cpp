/*
 * Checks how macro names, items, loop counts and delay flags are laid out in the INI file and read
 * back. The tests write through one MacroFile, then look at the result through the same object,
 * the INI reader or the raw text, so a layout change shows up even when writing and reading still
 * agree with each other. Files set as text cover counts and gaps that the writer would not
 * produce. The last tests cover the rules for names and loop counts.
 */
#include <gtest/gtest.h>

#include "macro/MacroFile.h"
#include "tests/macro/MacroFixture.h"

namespace brevak {
namespace {

class MacroFileTest : public MacroFileFixture {
protected:
    // The base class is constructed first, so ini already exists when this member is initialised.
    MacroFile file{ini, kPath};
};

TEST_F(MacroFileTest, WritesTheStoredLayout)
{
    ASSERT_TRUE(file.WriteNames({"Fast", "Slow"}));
    ASSERT_TRUE(file.WriteMacro({"Fast", true, "3", {"A   Dn", "80 ms", "A   Up"}}));
    // Blank lines between sections are the INI store's layout, not ours.
    std::string text = FileText();
    // With carriage returns dropped, the comparison holds for either kind of line ending.
    std::erase(text, '\r');
    while (text.find("\n\n") != std::string::npos) text.replace(text.find("\n\n"), 2, "\n");
    EXPECT_EQ(text,
              "[MacroName]\nMacroCount=2\n0=Fast\n1=Slow\n"
              "[Fast]\nDelayTimeSelStatus=1\nMacroLoopTimes=3\nItemCount=3\n"
              "Item0=A   Dn\nItem1=80 ms\nItem2=A   Up\n");
}

TEST_F(MacroFileTest, EmptyNameListKeepsAnEmptyFirstKey)
{
    ASSERT_TRUE(file.WriteNames({"Old"}));
    ASSERT_TRUE(file.WriteNames({}));
    EXPECT_EQ(Get("MacroName", "MacroCount"), "0");
    // Key 0 is written even for no names, so it is MacroCount=0 that makes ReadNames return
    // nothing.
    EXPECT_EQ(ini.GetKeys(kPath, "MacroName"), (std::vector<std::string>{"MacroCount", "0"}));
    EXPECT_TRUE(file.Exists());
    EXPECT_TRUE(file.ReadNames().empty());
}

TEST_F(MacroFileTest, SectionsAreRewrittenWhole)
{
    ASSERT_TRUE(file.WriteMacro({"M", false, "1", {"A   Dn", "A   Up", "B   Dn", "B   Up"}}));
    // "m" addresses the section written as "M", as names match without regard to case. The old
    // Item1 to Item3 must go too, or they would outlive the smaller count.
    ASSERT_TRUE(file.WriteMacro({"m", true, "2", {"C   Dn"}}));
    EXPECT_EQ(Get("M", "Item1"), "");
    EXPECT_EQ(Get("M", "ItemCount"), "1");
    const MacroSection read = file.ReadMacro("M");
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(read.items, std::vector<std::string>{"C   Dn"});
    EXPECT_EQ(read.loopText, "2");
    EXPECT_EQ(read.delayFlagText, "1");

    // A macro without items loses its section.
    ASSERT_TRUE(file.WriteMacro({"M", false, "1", {}}));
    EXPECT_FALSE(file.HasMacroSection("M"));
    // ... unless it is being written back after an edit.
    ASSERT_TRUE(file.WriteMacro({"M", false, "4", {}}, true));
    EXPECT_EQ(Get("M", "ItemCount"), "0");
}

TEST_F(MacroFileTest, ReadsCountsOnlyAsFarAsKeysExist)
{
    // The highest existing index bounds the huge counts: names 0 and 2 give three entries, with an
    // empty one for the missing 1. Item02 is not taken for Item2.
    SetFile(
        "[macroname]\nmacrocount=4294967295\n0=A\n2=C\n"
        "[a]\nITEMCOUNT=99999999\nitem0=X   Dn\nItem2=X   Up\nItem02=bad\n");
    EXPECT_EQ(file.ReadNames(), (std::vector<std::string>{"A", "", "C"}));
    EXPECT_EQ(file.ReadNames(2), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(file.ReadMacro("A").items, (std::vector<std::string>{"X   Dn", "", "X   Up"}));

    // A far index costs no more than the cap.
    SetFile(
        "[MacroName]\nMacroCount=99999999\n99999998=Z\n[Z]\nItemCount=99999999\n"
        "Item99999998=X   Dn\n");
    // Here the highest key really is 99999998, so only the fixed cap limits the result.
    EXPECT_EQ(file.ReadNames().size(), kMaxNamesRead);
    EXPECT_EQ(file.ReadMacro("Z").items.size(), kMaxItemsRead);

    // A count that is not a number reads as zero although key 0 exists, and ItemCount=2 without
    // item keys gives no items.
    SetFile("[MacroName]\nMacroCount=abc\n0=A\n[A]\nItemCount=2\n");
    EXPECT_TRUE(file.ReadNames().empty());
    EXPECT_TRUE(file.ReadMacro("A").items.empty());
    EXPECT_FALSE(file.ReadMacro("Nope").exists);
}

TEST_F(MacroFileTest, OnWriteMacroToIniNeedsAnExistingFile)
{
    const Macro macro{"M", false, "1", {"A   Dn"}};
    // With no file the call succeeds but writes nothing; writing an empty name list is enough to
    // create the file.
    ASSERT_TRUE(OnWriteMacroToIni(file, {"M"}, &macro));
    EXPECT_FALSE(fs.Exists(kPath));

    ASSERT_TRUE(file.WriteNames({}));
    ASSERT_TRUE(OnWriteMacroToIni(file, {"M"}, &macro));
    EXPECT_EQ(Get("MacroName", "0"), "M");
    EXPECT_EQ(Get("M", "Item0"), "A   Dn");

    fs.FailWrites("No space left on device");
    const IoResult failed = OnWriteMacroToIni(file, {"M", "N"}, &macro);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "No space left on device");
}

TEST_F(MacroFileTest, NamesRoundTripThroughTheFile)
{
    // A name is stored both as a value in the list and as a section header, so characters with a
    // meaning in INI syntax must survive in both places.
    const std::vector<std::string> names{"a=b", ";semi", "[x", "\"quoted\"", "Ümlaut 宏", "#1"};
    for (const std::string& name : names) EXPECT_TRUE(IsStorableMacroName(name)) << name;
    ASSERT_TRUE(file.WriteNames(names));
    EXPECT_EQ(file.ReadNames(), names);
    for (const std::string& name : names) {
        ASSERT_TRUE(file.WriteMacro({name, false, "1", {"A   Dn"}}));
        EXPECT_EQ(file.ReadMacro(name).items, std::vector<std::string>{"A   Dn"}) << name;
    }
    EXPECT_EQ(file.ReadNames(), names);
}

TEST_F(MacroFileTest, NamesThatCannotBeStoredAreRecognised)
{
    // A bracket would close the section header early, and MacroName in either case would collide
    // with the list's own section. 1023 characters is the longest name accepted.
    for (const std::string& name :
         {std::string(""), std::string(" lead"), std::string("trail "), std::string("a]b"),
          std::string("line\nbreak"), std::string("MacroName"), std::string("macroname"),
          std::string(1024, 'x')})
        EXPECT_FALSE(IsStorableMacroName(name)) << name;
    EXPECT_TRUE(IsStorableMacroName(std::string(1023, 'x')));
    EXPECT_TRUE(SameMacroName("Macro_1", "MACRO_1"));
    EXPECT_FALSE(SameMacroName("Macro_1", "Macro_10"));
}

TEST(LoopCountOfTest, OutOfRangeIsOne)
{
    // Too large a count falls back to 1 instead of being capped, so 65536 gives 1, while leading
    // digits are enough for 12abc to give 12.
    const struct {
        const char* text;
        int loop;
    } cases[] = {{"1", 1},  {"65535", 65535}, {"12abc", 12}, {"0", 1},          {"65536", 1},
                 {"-1", 1}, {"", 1},          {"x", 1},      {"99999999999", 1}};
    for (const auto& c : cases) EXPECT_EQ(LoopCountOf(c.text), c.loop) << c.text;
}

}  // namespace
}  // namespace brevak
