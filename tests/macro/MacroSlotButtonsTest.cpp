// Buttons find their macros by the name in their captions: deleting an earlier macro, or
// renaming one, never leaves a button running another macro.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/MacroEncoder.h"
#include "macro/MacroManager.h"
#include "macro/MacroSlotButtons.h"
#include "tests/macro/MacroFixture.h"

namespace brevak {
namespace {

using Names = std::vector<std::string>;

// The macro names and sections live in the fixture's ini at kPath. Each test writes them there
// first and then runs MacroManager or the caption functions over the same store.
class MacroSlotButtonsTest : public MacroFileFixture {
protected:
    // Writes a macro of one key press and its release with a loop count of "1". The three blanks
    // before "Dn" and "Up" are part of the item text.
    void SetMacro(const std::string& name, const std::string& key)
    {
        MacroFile(ini, kPath).WriteMacro({name, false, "1", {key + "   Dn", key + "   Up"}});
    }
};

TEST_F(MacroSlotButtonsTest, AButtonKeepsItsMacroAfterAnEarlierOneIsDeleted)
{
    // A macro's slot is its position in this list, so Slow starts in slot 2 and moves to slot 1
    // once Spare is gone.
    MacroFile(ini, kPath).WriteNames({"Fast", "Spare", "Slow"});
    SetMacro("Fast", "A");
    SetMacro("Spare", "B");
    SetMacro("Slow", "C");
    // "Makro:fast" carries the German prefix and a lower-case name, and must still find Fast.
    const ButtonCaptions captions{
        "Macro:Slow", "Makro:fast", "Macro:Slow", "Macro:Gone", "Click", "", ""};
    SettingsRecord record{};
    record.buttonType[0] = kButtonTypeMacro, record.buttonMacroIndex[0] = 2;
    record.buttonType[1] = kButtonTypeMacro, record.buttonMacroIndex[1] = 0;
    record.buttonType[2] = 5, record.buttonMacroIndex[2] = 2;                 // not a macro button
    record.buttonType[3] = kButtonTypeMacro, record.buttonMacroIndex[3] = 1;  // name not listed

    MacroManager manager(ini, kPath);
    manager.Open();
    manager.SelectName(1);
    ASSERT_EQ(manager.Delete().status, DeleteMacroResult::Deleted);
    manager.Cancel();  // the delete stays in the file whatever the window ends with

    // The captions decide, not the old indexes. "Macro:Slow" looks up Slow in the remaining {Fast,
    // Slow} and turns index 2 into 1, while button 1 finds Fast at 0 again. Buttons 2 and 3 keep
    // their numbers: one has another type, the other a name that matches nothing.
    RebuildMacros(ini, kPath, captions, record);
    EXPECT_EQ(record.buttonMacroIndex[0], 1);
    EXPECT_EQ(record.buttonMacroIndex[1], 0);
    EXPECT_EQ(record.buttonMacroIndex[2], 2);
    EXPECT_EQ(record.buttonMacroIndex[3], 1);
    // Slot 1 now holds Slow: press C (0x06), then its release.
    const std::vector<uint8_t> slow{0x00, 0x01, 0x05, 0x06, 0xFF, 0x06, 0x00, 0x32};
    EXPECT_EQ(std::vector<uint8_t>(record.macroSlot[1], record.macroSlot[1] + 8), slow);
    EXPECT_EQ(record.macroSlot[2][0], 0);
}

TEST_F(MacroSlotButtonsTest, AMacroRenamedWhileTheManagerIsOpenIsStillInUse)
{
    MacroFile(ini, kPath).WriteNames({"Fast", "Slow"});
    SetMacro("Fast", "A");
    SetMacro("Slow", "B");
    MacroManager manager(ini, kPath);
    // The stored caption is handed over once and keeps the old name, so the manager has to carry
    // each rename over to it.
    manager.SetStoredCaptions({"Makro:Fast"});
    manager.Open();
    // Two renames in a row, Fast to Quick to Rapid, so use is recognised only if the chain is
    // followed through both steps.
    for (const char* name : {"Quick", "Rapid"}) {
        ASSERT_TRUE(manager.BeginRename(0));
        manager.EndRename(name, true);
    }
    EXPECT_EQ(manager.Names(), (Names{"Rapid", "Slow"}));
    EXPECT_EQ(manager.Delete().status, DeleteMacroResult::InUse);
    // No caption names Slow under any name it has had, so this delete goes through.
    manager.SelectName(1);
    EXPECT_EQ(manager.Delete().status, DeleteMacroResult::Deleted);
}

TEST_F(MacroSlotButtonsTest, ReadsTheMacroNameAfterTheLastColon)
{
    const struct {
        const char* caption;
        const char* name;
    } cases[] = {
        {"Macro:Fast", "Fast"}, {"Macro:a:b", "b"}, {"Fast", "Fast"}, {"Macro:", ""}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CaptionMacroName(c.caption), c.name) << c.caption;
}

TEST_F(MacroSlotButtonsTest, ARenameFollowsOnlyMacroCaptions)
{
    // The prefix has to be a macro prefix in one of the languages and the whole name has to match,
    // in any case. "Key:Fast" fails on the prefix, "Macro:Faster" on the name, and the bare "Fast"
    // has no prefix. The three that match keep their own prefix.
    ButtonCaptions captions{"Macro:Fast",   "巨集鍵:Fast", "Makro:FAST", "Key:Fast",
                            "Macro:Faster", "Fast",        "Macro:Slow"};
    EXPECT_EQ(RenameMacroInCaptions(captions, "Fast", "Quick"), 3);
    EXPECT_EQ(captions, (ButtonCaptions{"Macro:Quick", "巨集鍵:Quick", "Makro:Quick", "Key:Fast",
                                        "Macro:Faster", "Fast", "Macro:Slow"}));
}

TEST_F(MacroSlotButtonsTest, EveryProfilesLabelsCountAndFollowARename)
{
    const std::string folder = "/data/";
    ini.WriteString(folder + "str3.ini", "Setting-DE", "Item2", "Makro:Fast");
    ini.WriteString(folder + "str3.ini", "Setting-DE", "Item3", "Taste:Fast");
    ini.WriteString(folder + "str.ini", "Setting-EN", "Item7", "Macro:Slow");
    ini.WriteString(folder + "str9.ini", "Setting-EN", "Item1", "Macro:Other");  // no profile 9

    // Labels are gathered over several profile files and language sections, so a macro used only
    // by profile 3 in German still counts as used.
    const std::vector<std::string> stored = StoredButtonCaptions(ini, folder);
    EXPECT_TRUE(CaptionsNameMacro(stored, "fast"));
    EXPECT_TRUE(CaptionsNameMacro(stored, "Slow"));
    EXPECT_FALSE(CaptionsNameMacro(stored, "Other"));

    ASSERT_TRUE(RenameMacroInStoredCaptions(ini, folder, "Fast", "Quick"));
    EXPECT_EQ(ini.GetString(folder + "str3.ini", "Setting-DE", "Item2"), "Makro:Quick");
    EXPECT_EQ(ini.GetString(folder + "str3.ini", "Setting-DE", "Item3"), "Taste:Fast");
    EXPECT_EQ(ini.GetString(folder + "str.ini", "Setting-EN", "Item7"), "Macro:Slow");
    // A rename must not create label files for profiles that have none.
    EXPECT_FALSE(fs.Exists(folder + "str0.ini"));
}

}  // namespace
}  // namespace brevak
