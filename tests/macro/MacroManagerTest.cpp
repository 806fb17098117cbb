/*
 * Drives the macro manager the way its window would: open, select, edit, record, then leave with
 * Ok or Cancel. Most edits reach the file at once, so the tests compare the manager's own state
 * with a fresh read of the file through a separate MacroFile. A recording is the exception: it
 * stays in memory until it ends. Loop counts and encoded steps are also checked in the byte
 * buffers that are copied to the settings record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "macro/MacroManager.h"
#include "tests/macro/MacroFixture.h"

namespace brevak {
namespace {

using Items = std::vector<std::string>;
using Names = std::vector<std::string>;

// The manager and the helpers share one file but no other state, so what a helper writes after
// Open stays unknown to the manager until it looks at the file again.
class MacroManagerTest : public MacroFileFixture {
protected:
    // A file with the given names, each holding a press and release of A.
    void SetMacros(const Names& names)
    {
        MacroFile file(ini, kPath);
        ASSERT_TRUE(file.WriteNames(names));
        for (const std::string& name : names)
            ASSERT_TRUE(file.WriteMacro({name, false, "1", {"A   Dn", "A   Up"}}));
    }
    // The file has to be written first, because Open is what loads the names and selects the first
    // one.
    void Open(const Names& names)
    {
        SetMacros(names);
        manager.Open();
    }
    // Reads through a new MacroFile, so the answer comes from the file and not from the manager's
    // list.
    Names FileNames() { return MacroFile(ini, kPath).ReadNames(); }
    Items FileItems(const std::string& name) { return MacroFile(ini, kPath).ReadMacro(name).items; }

    MacroManager manager{ini, kPath};
};

TEST_F(MacroManagerTest, OpeningSelectsTheFirstMacro)
{
    MacroFile file(ini, kPath);
    ASSERT_TRUE(file.WriteNames({"Fast", "Slow"}));
    ASSERT_TRUE(file.WriteMacro({"Fast", true, "4", {"A   Dn", "20 ms", "A   Up"}}));
    manager.Open();
    EXPECT_EQ(manager.Names(), (Names{"Fast", "Slow"}));
    EXPECT_EQ(manager.SelectedName(), 0);
    EXPECT_EQ(manager.Items(), (Items{"A   Dn", "20 ms", "A   Up"}));
    EXPECT_EQ(manager.LoopText(), "4");
    EXPECT_TRUE(manager.LoopCheck());
    EXPECT_TRUE(manager.LoopFieldEnabled());
    EXPECT_TRUE(manager.RecordDelay());
    // Byte 1 of a slot is the low byte of the loop count, filled as soon as the macro is selected.
    EXPECT_EQ(manager.Buffers().Slot(0)[1], 4);
}

TEST_F(MacroManagerTest, OpeningWithoutAFileShowsNothing)
{
    manager.Open();
    EXPECT_TRUE(manager.Names().empty());
    EXPECT_EQ(manager.SelectedName(), -1);
    // With no macro selected there is nothing a count or a recording could belong to, so both are
    // disabled.
    EXPECT_FALSE(manager.LoopFieldEnabled());
    EXPECT_FALSE(manager.CanStartRecording());
    manager.Ok();
    EXPECT_FALSE(fs.Exists(kPath));  // nothing to keep, so no file is made
}

// The number comes from the digits after the last name's underscore, plus one, and then rises
// until the name is free. For Macro_3 and Old_2, the last name gives 3, Macro_3 is taken, so
// Macro_4 is added. A taken name counts in either case: macro_2 and x_1 lead past Macro_2 to
// Macro_3.
TEST_F(MacroManagerTest, NewNamesFollowTheLastNameAndStayUnique)
{
    const struct {
        const char* name;
        Names before;
        const char* word;
        const char* added;
    } cases[] = {
        {"after the last number", {"Macro_1", "Macro_3"}, "Macro", "Macro_4"},
        {"no underscore", {"Fast"}, "Macro", "Macro_2"},
        {"empty list", {}, "Macro", "Macro_1"},
        {"language word", {"Makro_2"}, "Makro", "Makro_3"},
        {"number already taken", {"Macro_3", "Old_2"}, "Macro", "Macro_4"},
        {"taken in another case", {"macro_2", "x_1"}, "Macro", "Macro_3"},
        {"no digits after underscore", {"my_macro"}, "Macro", "Macro_1"},
    };
    for (const auto& c : cases) {
        // Each case starts without a file, which also makes the empty list case open with none.
        fs.RemoveFile(kPath);
        // A manager of its own is needed because the word for new names is given at construction.
        MacroManager m(ini, kPath, c.word);
        if (!c.before.empty())
            SetMacros(c.before);
        m.Open();
        ASSERT_EQ(m.New(), NewMacroResult::Created) << c.name;
        Names expected = c.before;
        expected.push_back(c.added);
        EXPECT_EQ(m.Names(), expected) << c.name;
        EXPECT_EQ(m.SelectedName(), static_cast<int>(expected.size()) - 1) << c.name;
        EXPECT_TRUE(m.Items().empty()) << c.name;
        EXPECT_EQ(m.LoopText(), "1") << c.name;
        // On file at once, so leaving with Cancel keeps it.
        m.Cancel();
        EXPECT_EQ(FileNames(), expected) << c.name;
    }
}

TEST_F(MacroManagerTest, NewSkipsNamesWithALeftOverSection)
{
    Open({"Macro_1"});
    // Leaves a section for Macro_2 that the name list does not mention. Reusing that name would
    // bring its old step into a macro that should be empty, so New goes on to Macro_3.
    ASSERT_TRUE(MacroFile(ini, kPath).WriteMacro({"Macro_2", false, "1", {"Z   Dn"}}));
    ASSERT_EQ(manager.New(), NewMacroResult::Created);
    EXPECT_EQ(manager.Names().back(), "Macro_3");
    EXPECT_TRUE(manager.Items().empty());
}

// The thirteenth request must change neither the list nor the file, so both are counted after the
// refusal.
TEST_F(MacroManagerTest, NewStopsAtTwelve)
{
    manager.Open();
    for (int i = 0; i < 12; ++i) ASSERT_EQ(manager.New(), NewMacroResult::Created);
    EXPECT_EQ(manager.New(), NewMacroResult::LimitReached);
    EXPECT_EQ(manager.Names().size(), 12u);
    EXPECT_EQ(FileNames().size(), 12u);
}

TEST_F(MacroManagerTest, DeleteIsRefusedForAMacroInUse)
{
    Open({"Fast", "Slow", "Spare"});
    manager.SelectName(1);
    // A button whose caption ends in the selected macro's name keeps that macro from being
    // deleted, wherever the button stands in the list.
    manager.SetButtonCaptions({"Click", "Menu", "Macro:Slow", "", "", "", ""});
    const DeleteMacroResult refused = manager.Delete();
    EXPECT_EQ(refused.status, DeleteMacroResult::InUse);
    EXPECT_EQ(FileNames(), (Names{"Fast", "Slow", "Spare"}));

    // Only the text after the last ':' counts.
    manager.SetButtonCaptions({"Slow:x", "Macro:Slower", "", "", "", "", ""});
    const DeleteMacroResult deleted = manager.Delete();
    EXPECT_EQ(deleted.status, DeleteMacroResult::Deleted);
    // The index the macro had before removal, which the caller can no longer find from the name
    // list.
    EXPECT_EQ(deleted.removedSlot, 1);
    EXPECT_EQ(FileNames(), (Names{"Fast", "Spare"}));
    EXPECT_FALSE(MacroFile(ini, kPath).HasMacroSection("Slow"));
    EXPECT_EQ(manager.SelectedName(), 1);  // the same index: "Spare"

    // Spare is removed from index 1, leaving one name, so the selection falls back to 0. Removing
    // that one leaves -1, and a further Delete has nothing to act on.
    manager.Delete();
    EXPECT_EQ(manager.SelectedName(), 0);  // past the end: the last name
    manager.Delete();
    EXPECT_EQ(manager.SelectedName(), -1);
    EXPECT_EQ(manager.Delete().status, DeleteMacroResult::NoSelection);
    EXPECT_TRUE(FileNames().empty());
}

// BeginRename and EndRename form a pair, and the macro must come out complete however the edit
// ends. An empty text or another macro's name leaves the old name in place, just as cancelling
// does.
TEST_F(MacroManagerTest, RenameWritesTheSectionBackUnderTheResultingName)
{
    const struct {
        const char* name;
        const char* text;
        bool commit;
        Names after;
    } cases[] = {
        {"new name", "Quick", true, {"Quick", "Slow"}},
        {"same name", "Fast", true, {"Fast", "Slow"}},
        {"another's name", "Slow", true, {"Fast", "Slow"}},
        {"empty", "", true, {"Fast", "Slow"}},
        {"cancelled", "Quick", false, {"Fast", "Slow"}},
    };
    for (const auto& c : cases) {
        fs.RemoveFile(kPath);
        Open({"Fast", "Slow"});
        if (!manager.LoopCheck())
            manager.ToggleLoopCheck();  // a count is stored only while ticked
        manager.SetLoopText("9");  // changed after selection: must survive the rename
        manager.ToggleRecordDelay();
        ASSERT_TRUE(manager.BeginRename(0));
        // Kept while the editor is open: a kill now loses no steps.
        EXPECT_EQ(FileItems("Fast"), (Items{"A   Dn", "A   Up"})) << c.name;
        manager.EndRename(c.text, c.commit);
        // The old section may remain only if the old name does; otherwise the steps would exist
        // under two names.
        EXPECT_EQ(MacroFile(ini, kPath).HasMacroSection("Fast"), c.after[0] == "Fast") << c.name;
        EXPECT_EQ(manager.Names(), c.after) << c.name;
        EXPECT_EQ(FileNames(), c.after) << c.name;
        // The steps, count and delay flag are looked up under the name that resulted, whichever
        // way the edit ended.
        const std::string& now = c.after[0];
        EXPECT_EQ(FileItems(now), (Items{"A   Dn", "A   Up"})) << c.name;
        EXPECT_EQ(Get(now, "MacroLoopTimes"), "9") << c.name;
        EXPECT_EQ(Get(now, "DelayTimeSelStatus"), "1") << c.name;
        EXPECT_EQ(FileItems("Slow"), (Items{"A   Dn", "A   Up"})) << c.name;
    }
    // Later writes go to the new name.
    manager.EndRename("x", false);
    ASSERT_TRUE(manager.BeginRename(1));
    manager.EndRename("Later", true);
    if (!manager.LoopCheck())
        manager.ToggleLoopCheck();
    // Goes to Later, which shows that the renamed macro is the selected one and that its new name
    // is used for writing.
    manager.SetLoopText("5");
    EXPECT_EQ(Get("Later", "MacroLoopTimes"), "5");
    EXPECT_FALSE(MacroFile(ini, kPath).HasMacroSection("Slow"));
}

// ClickItem returns true only when the click opens the editor, which takes a delay item that is
// already selected. Clicking 1 and then 3 just moves the selection; clicking 3 again opens it.
TEST_F(MacroManagerTest, DelayEditorOpensOnTheSecondClickAndCaps)
{
    MacroFile file(ini, kPath);
    ASSERT_TRUE(file.WriteNames({"M"}));
    ASSERT_TRUE(
        file.WriteMacro({"M", false, "1", {"A   Dn", "80 ms", "A   Up", "5 ms", "B   Dn"}}));
    manager.Open();
    EXPECT_FALSE(manager.ClickItem(0));  // an event item
    EXPECT_FALSE(manager.ClickItem(1));
    EXPECT_FALSE(manager.ClickItem(3));  // another delay: only remembered
    ASSERT_TRUE(manager.ClickItem(3));
    // A delay above the limit is capped at 65535, unlike a loop count, which falls back to 1.
    manager.EndDelayEdit("70000", true);
    EXPECT_EQ(manager.Items()[3], "65535 ms");
    EXPECT_EQ(manager.SelectedItem(), 3);
    EXPECT_EQ(Get("M", "Item3"), "65535 ms");

    // One click is enough now, since item 3 stayed selected after the edit.
    ASSERT_TRUE(manager.ClickItem(3));
    // Empty text committed counts as zero, while a cancelled edit leaves the item as it was.
    manager.EndDelayEdit("", true);
    EXPECT_EQ(Get("M", "Item3"), "0 ms");
    ASSERT_TRUE(manager.ClickItem(3));
    manager.EndDelayEdit("99", false);
    EXPECT_EQ(Get("M", "Item3"), "0 ms");
}

// A click is a press and a release placed after the selected item. A list with items but no
// selection is refused, as there is no place to insert; an empty list needs none.
TEST_F(MacroManagerTest, InsertingMouseClicks)
{
    const Items events{"A   Dn", "30 ms", "A   Up"};
    const struct {
        const char* name;
        Items before;
        int selected;  // -1: none
        bool inserted;
        Items after;
        // After a delay the selection moves to the new press, from 1 to 2. After an event it moves
        // to the new release, from 2 to 4, so that further clicks are appended in order.
        int selectedAfter;
    } cases[] = {
        {"empty list", {}, -1, true, {"L-Button   Dn", "L-Button   Up"}, -1},
        {"no selection", events, -1, false, events, -1},
        {"after a delay",
         events,
         1,
         true,
         {"A   Dn", "30 ms", "L-Button   Dn", "L-Button   Up", "A   Up"},
         2},
        {"after an event",
         events,
         2,
         true,
         {"A   Dn", "30 ms", "A   Up", "L-Button   Dn", "L-Button   Up"},
         4},
    };
    for (const auto& c : cases) {
        MacroFile file(ini, kPath);
        ASSERT_TRUE(file.WriteNames({"M"}));
        // With no items this writes no section, so the first case opens a macro that is only
        // listed by name.
        ASSERT_TRUE(file.WriteMacro({"M", false, "1", c.before}));
        manager.Open();
        if (c.selected >= 0)
            manager.ClickItem(c.selected);
        ASSERT_TRUE(manager.BeginContextMenu());
        EXPECT_EQ(manager.InsertClick(MouseButton::Left), c.inserted) << c.name;
        EXPECT_EQ(manager.Items(), c.after) << c.name;
        EXPECT_EQ(manager.SelectedItem(), c.selectedAfter) << c.name;
        EXPECT_EQ(FileItems("M"), c.after) << c.name;
    }
    // Continues from the last case with item 4 of five selected. The middle click takes 5 and 6
    // and selects 6, so the right click takes 7 and 8.
    ASSERT_TRUE(manager.InsertClick(MouseButton::Middle));
    ASSERT_TRUE(manager.InsertClick(MouseButton::Right));
    EXPECT_EQ(manager.Items()[5], "M-Button   Dn");
    EXPECT_EQ(manager.Items()[7], "R-Button   Dn");
}

// A delay of 50 ms goes in front of the selected item and is allowed only between two events. The
// first item has nothing before it, and items 2 and 3 would put two delays next to each other.
TEST_F(MacroManagerTest, InsertingDelaysAndDeletingItems)
{
    const Items events{"A   Dn", "A   Up", "40 ms", "B   Dn", "B   Up"};
    const struct {
        const char* name;
        int selected;
        bool inserted;
    } cases[] = {
        {"first item", 0, false},   {"between two events", 1, true},
        {"a delay item", 2, false}, {"after a delay item", 3, false},
        {"last item", 4, true},
    };
    for (const auto& c : cases) {
        Open({"M"});
        ASSERT_TRUE(MacroFile(ini, kPath).WriteMacro({"M", false, "1", events}));
        // Loads again because the line before replaced the items after the first Open.
        manager.Open();
        manager.ClickItem(c.selected);
        EXPECT_EQ(manager.InsertDelay(), c.inserted) << c.name;
        if (c.inserted) {
            EXPECT_EQ(manager.Items()[static_cast<std::size_t>(c.selected)], "50 ms") << c.name;
            // The selection stays on the same event, which the new delay pushed down by one.
            EXPECT_EQ(manager.SelectedItem(), c.selected + 1) << c.name;
            EXPECT_EQ(FileItems("M").size(), events.size() + 1) << c.name;
        } else {
            EXPECT_EQ(manager.Items(), events) << c.name;
        }
    }
    manager.ClickItem(0);
    ASSERT_TRUE(manager.DeleteItem());
    EXPECT_EQ(manager.SelectedItem(), -1);
    // Deleting clears the selection, so a second call cannot remove the item that moved up.
    EXPECT_FALSE(manager.DeleteItem());
    EXPECT_EQ(FileItems("M")[0], "A   Up");
}

TEST_F(MacroManagerTest, LoopCountFieldRules)
{
    Open({"M"});
    // A stored count of 1 opens with the box unticked, so one toggle ticks it.
    manager.ToggleLoopCheck();
    ASSERT_TRUE(manager.LoopCheck());
    const struct {
        const char* typed;
        const char* shown;
        const char* stored;
        // The count is kept high byte first: 300 is 0x012C, giving 0x01 and 0x2C.
        uint8_t high, low;
    } cases[] = {
        {"300", "300", "300", 0x01, 0x2C},
        {"", "1", "1", 0, 1},
        {"70000", "1", "1", 0, 1},
        {"0", "1", "1", 0, 1},
        {"65535", "65535", "65535", 0xFF, 0xFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager.SetLoopText(c.typed), c.shown) << c.typed;
        EXPECT_EQ(manager.LoopText(), c.shown) << c.typed;
        EXPECT_EQ(Get("M", "MacroLoopTimes"), c.stored) << c.typed;
        EXPECT_EQ(manager.Buffers().Slot(0)[0], c.high) << c.typed;
        EXPECT_EQ(manager.Buffers().Slot(0)[1], c.low) << c.typed;
    }
    // Unticked, the macro runs once; the field keeps its count for when it is ticked again.
    manager.SetLoopText("300");
    manager.ToggleLoopCheck();
    EXPECT_FALSE(manager.LoopCheck());
    EXPECT_FALSE(manager.LoopFieldEnabled());
    EXPECT_EQ(manager.LoopText(), "300");
    EXPECT_EQ(Get("M", "MacroLoopTimes"), "1");
    EXPECT_EQ(manager.Buffers().Slot(0)[0], 0);
    EXPECT_EQ(manager.Buffers().Slot(0)[1], 1);
    // Typed while unticked, the 7 stays in the field alone; ticking the box is what stores it and
    // puts it in the buffer.
    manager.SetLoopText("7");
    EXPECT_EQ(Get("M", "MacroLoopTimes"), "1");
    manager.ToggleLoopCheck();
    EXPECT_EQ(Get("M", "MacroLoopTimes"), "7");
    EXPECT_EQ(manager.Buffers().Slot(0)[1], 7);
}

TEST_F(MacroManagerTest, RecordingReplacesTheItemsAndIsWrittenWhenItStops)
{
    Open({"M", "N"});
    // The failure has to be noticed before the items are cleared, or the macro would be lost
    // without a recording to replace it.
    EXPECT_EQ(manager.PressRecord(false), RecordButtonResult::CaptureFailed);
    EXPECT_EQ(manager.Items(), (Items{"A   Dn", "A   Up"}));  // untouched
    EXPECT_FALSE(manager.Recording());

    manager.ToggleRecordDelay();
    ASSERT_EQ(manager.PressRecord(true), RecordButtonResult::Started);
    EXPECT_TRUE(manager.Items().empty());
    EXPECT_EQ(manager.OnKey({0x42, false, false, 100}), KeyVerdict::Swallow);
    // The repeat at 130 is passed on and does not restart the clock: the delay runs from the press
    // at 100 to the release at 160, which is 60 ms.
    EXPECT_EQ(manager.OnKey({0x42, false, false, 130}), KeyVerdict::PassOn);
    manager.OnKey({0x42, false, true, 160});
    EXPECT_EQ(manager.Items(), (Items{"B   Dn", "60 ms", "B   Up"}));
    EXPECT_EQ(manager.SelectedItem(), 2);
    // The old steps stay on file until the recording stops.
    EXPECT_EQ(FileItems("M"), (Items{"A   Dn", "A   Up"}));  // not yet

    EXPECT_EQ(manager.PressRecord(true), RecordButtonResult::Stopped);
    EXPECT_EQ(FileItems("M"), (Items{"B   Dn", "60 ms", "B   Up"}));
    EXPECT_EQ(Get("M", "DelayTimeSelStatus"), "1");
    EXPECT_EQ(manager.OnKey({0x43, false, false, 200}), KeyVerdict::PassOn);
}

// Starting a recording copies the macro's name and settings. When the selection moves on, the
// steps are written from that copy, so they land in M with the count 3 and not in N.
TEST_F(MacroManagerTest, SelectingAnotherMacroWritesTheRecordingFromItsCopy)
{
    Open({"M", "N"});
    manager.ToggleLoopCheck();
    manager.SetLoopText("3");
    ASSERT_EQ(manager.PressRecord(true), RecordButtonResult::Started);
    manager.OnKey({0x43, false, false, 0});
    manager.SetLoopText("8");  // after the start: the copy keeps "3"
    manager.SelectName(1);
    EXPECT_FALSE(manager.Recording());
    EXPECT_EQ(FileItems("M"), Items{"C   Dn"});
    EXPECT_EQ(Get("M", "MacroLoopTimes"), "3");
    EXPECT_EQ(manager.Items(), (Items{"A   Dn", "A   Up"}));  // N's
}

TEST_F(MacroManagerTest, SixtyThirdKeyEndsTheRecordingAndWritesIt)
{
    Open({"M"});
    ASSERT_EQ(manager.PressRecord(true), RecordButtonResult::Started);
    // Presses and releases alternate, 31 pairs in all, so none is dropped as a repeat. The last
    // pair has k / 2 = 30, and 30 % 26 = 4 gives E.
    for (int k = 0; k < 62; ++k)
        manager.OnKey({0x41 + static_cast<uint32_t>(k / 2 % 26), false, k % 2 == 1, k});
    EXPECT_TRUE(manager.Recording());
    // This event only ends the recording; it is not stored, which leaves 62 items with delays off.
    manager.OnKey({0x5A, false, false, 100});
    EXPECT_FALSE(manager.Recording());
    EXPECT_EQ(FileItems("M").size(), 62u);
    EXPECT_EQ(FileItems("M").back(), "E   Up");
}

TEST_F(MacroManagerTest, StartingWithoutAMacroDoesNothing)
{
    manager.Open();
    EXPECT_EQ(manager.PressRecord(true), RecordButtonResult::NoMacro);
    EXPECT_FALSE(manager.Recording());
}

// Ok has to encode M as well, although N is the selected macro at that point.
TEST_F(MacroManagerTest, OkEncodesEveryMacroIntoTheBuffers)
{
    Open({"M", "N"});
    manager.SelectName(1);
    manager.ClickItem(1);
    manager.InsertClick(MouseButton::Right);
    ASSERT_TRUE(manager.Ok());
    SettingsRecord record;
    // Filled with a value other than zero, so that the zeros expected below must have been written
    // by the copy.
    std::memset(&record, 0xAA, sizeof record);
    manager.Buffers().CopyToRecord(record);
    const uint8_t m[] = {0, 1, 0x32, 0x04, 0xFF, 0x04, 0, 50, 0};
    // Starts with the same eight bytes as m, since both macros begin with the press and release of
    // A; the bytes for the inserted right click follow.
    const uint8_t n[] = {0,    1, 0x32, 0x04, 0xFF, 0x04, 0,  50, 0x7F,
                         0xF1, 0, 50,   0xFF, 0xF1, 0,    50, 0};
    EXPECT_EQ(std::memcmp(record.macroSlot[0], m, sizeof m), 0);
    EXPECT_EQ(std::memcmp(record.macroSlot[1], n, sizeof n), 0);
    EXPECT_EQ(record.macroSlot[2][0], 0);
}

// Failed writes do not stop the manager. The error is kept until TakeWriteError fetches it, which
// also clears it, so one message can cover several failures.
TEST_F(MacroManagerTest, WriteFailuresAreReportedOnce)
{
    Open({"M"});
    fs.FailWrites("Permission denied", 13);
    manager.SetLoopText("4");
    manager.New();
    const auto error = manager.TakeWriteError();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->error, "Permission denied");
    EXPECT_FALSE(manager.TakeWriteError().has_value());
    fs.FailWrites("");
    manager.SetLoopText("5");
    EXPECT_FALSE(manager.TakeWriteError().has_value());
}

}  // namespace
}  // namespace brevak
