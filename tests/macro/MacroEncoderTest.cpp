/*
 * Checks how lists of macro items become the bytes of a macro slot. The first tests call
 * EncodeMacro directly on item lists; the later ones write a macro file and pass through
 * BuildMacroSlots or the manager's MacroBuffers into a settings record. A slot starts with the
 * loop count, a marker and the code of the first press, followed by four bytes per event. Targets
 * are mostly filled with 0xAA beforehand, so a byte that was left alone can be told from one that
 * was cleared.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "macro/KeyTables.h"
#include "macro/MacroEncoder.h"
#include "tests/macro/MacroFixture.h"

namespace brevak {
namespace {

using Bytes = std::vector<uint8_t>;
using Items = std::vector<std::string>;

std::array<uint8_t, kMacroSlotSize> EncodeMain(const Items& items, int loop = 1)
{
    std::array<uint8_t, kMacroSlotSize> slot;
    // The encoder has to clear the slot itself: any 0xAA left behind makes the ZeroFrom checks
    // fail.
    slot.fill(0xAA);
    EncodeMacro(items, loop, kSlotMarkerMain, GetKeyCode, slot);
    return slot;
}

Bytes Head(const std::array<uint8_t, kMacroSlotSize>& slot, std::size_t n)
{
    return Bytes(slot.begin(), slot.begin() + static_cast<std::ptrdiff_t>(n));
}

bool ZeroFrom(std::span<const uint8_t> slot, std::size_t from)
{
    for (std::size_t i = from; i < slot.size(); ++i) {
        if (slot[i] != 0)
            return false;
    }
    return true;
}

// n events alternating press and release of A, B, C, ... with a 20 ms delay before each.
Items Events(int n)
{
    // Events(3) gives "A   Dn", "20 ms", "A   Up", "20 ms", "B   Dn". k / 2 picks the key, so a
    // press and its release share one letter, and after Z the letters start again at A.
    Items items;
    for (int k = 0; k < n; ++k) {
        if (k > 0)
            items.push_back("20 ms");
        const std::string key(1, static_cast<char>('A' + (k / 2) % 26));
        items.push_back(key + (k % 2 ? "   Up" : "   Dn"));
    }
    return items;
}

TEST(EncodeMacroTest, DocumentedExample)
{
    // The loop count 3 is 00 03, the marker 05 and the first press just its code 04. The release
    // follows as FF, code 04 and the delay 00 50, which is 80 ms.
    const auto slot = EncodeMain({"A   Dn", "80 ms", "A   Up"}, 3);
    EXPECT_EQ(Head(slot, 8), (Bytes{0x00, 0x03, 0x05, 0x04, 0xFF, 0x04, 0x00, 0x50}));
    EXPECT_TRUE(ZeroFrom(slot, 8));
}

// Each event after the first takes a type (0x7F press, 0xFF release), a key code and a delay with
// the high byte first, so 300 ms is 01 2C. The delay is read from the item right before the event
// and doesn't carry over: in the "300 ms then defaults" case the later events fall back to 50.
TEST(EncodeMacroTest, DelaysComeFromTheItemBefore)
{
    const struct {
        const char* name;
        Items items;
        Bytes head;
    } cases[] = {
        {"no delay item gives 50", {"A   Dn", "A   Up"}, {0, 1, 5, 0x04, 0xFF, 0x04, 0x00, 0x32}},
        {"5 ms becomes 10", {"A   Dn", "5 ms", "A   Up"}, {0, 1, 5, 0x04, 0xFF, 0x04, 0x00, 0x0A}},
        {"300 ms then defaults",
         {"A   Dn", "300 ms", "B   Dn", "B   Up", "A   Up"},
         {0, 1, 5, 0x04, 0x7F, 0x05, 0x01, 0x2C, 0xFF, 0x05, 0x00, 0x32, 0xFF, 0x04, 0x00, 0x32}},
        {"above 65535 is clamped",
         {"A   Dn", "70000 ms", "A   Up"},
         {0, 1, 5, 4, 0xFF, 4, 0xFF, 0xFF}},
        {"text without a number is 10",
         {"A   Dn", "abc ms", "A   Up"},
         {0, 1, 5, 4, 0xFF, 4, 0, 10}},
        {"other text is 50", {"A   Dn", "garbage", "A   Up"}, {0, 1, 5, 4, 0xFF, 4, 0, 50}},
        {"unknown key encodes as 0", {"A   Dn", "Select   Dn"}, {0, 1, 5, 4, 0x7F, 0x00, 0, 50}},
        {"mouse buttons", {"L-Button   Dn", "M-Button   Up"}, {0, 1, 5, 0xF0, 0xFF, 0xF2, 0, 50}},
        // A held key's release before the first press is skipped.
        {"starts at the first press",
         {"B   Up", "20 ms", "A   Dn", "A   Up"},
         {0, 1, 5, 0x04, 0xFF, 0x04, 0, 50}},
    };
    for (const auto& c : cases) {
        const auto slot = EncodeMain(c.items);
        EXPECT_EQ(Head(slot, c.head.size()), c.head) << c.name;
        EXPECT_TRUE(ZeroFrom(slot, c.head.size())) << c.name;
    }
}

// Without a press there is not even a header: the loop count 5 must not appear in the slot.
TEST(EncodeMacroTest, MacroWithoutAPressIsAllZero)
{
    for (const Items& items : {Items{}, Items{"A   Up"}, Items{"50 ms", "", "x"}}) {
        const auto slot = EncodeMain(items, 5);
        EXPECT_TRUE(ZeroFrom(slot, 0));
    }
}

TEST(EncodeMacroTest, LoopCountIsBigEndianAndKeptInRange)
{
    EXPECT_EQ(Head(EncodeMain({"A   Dn"}, 0x1234), 2), (Bytes{0x12, 0x34}));
    EXPECT_EQ(Head(EncodeMain({"A   Dn"}, 65535), 2), (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(Head(EncodeMain({"A   Dn"}, 0), 2), (Bytes{0x00, 0x01}));
}

// Four header bytes and 31 events of four bytes fill bytes 0 to 127, which makes 32 events with
// the first press. Two bytes remain, so event 33 keeps its type and code but loses its delay, and
// events 34 and 35 are dropped.
TEST(EncodeMacroTest, ThirtyTwoEventsFillTheSlotAndTheThirtyThirdKeepsTypeAndCode)
{
    const auto full = EncodeMain(Events(32));
    EXPECT_EQ(Head(full, 8), (Bytes{0, 1, 5, 0x04, 0xFF, 0x04, 0, 20}));
    // Event 32 is the release of P (k = 31) at bytes 124..127.
    EXPECT_EQ(Bytes(full.begin() + 124, full.end()), (Bytes{0xFF, 0x13, 0, 20, 0, 0}));

    const auto over = EncodeMain(Events(35));
    EXPECT_EQ(Bytes(over.begin() + 124, over.end()), (Bytes{0xFF, 0x13, 0, 20, 0x7F, 0x14}));
    EXPECT_EQ(Head(over, 124), Head(full, 124));

    // The manager's larger buffer keeps going; only its first 130 bytes leave.
    std::array<uint8_t, kManagerBufferSize> buffer{};
    EncodeMacro(Events(35), 1, kSlotMarkerManager, GetManagerKeyCode, buffer);
    // 35 events need 4 + 34 * 4 = 140 bytes. Here event 33 at byte 128 keeps its delay, and the
    // zeros begin at 140.
    EXPECT_EQ(Bytes(buffer.begin() + 128, buffer.begin() + 140),
              (Bytes{0x7F, 0x14, 0, 20, 0xFF, 0x14, 0, 20, 0x7F, 0x15, 0, 20}));
    EXPECT_TRUE(ZeroFrom(buffer, 140));
}

// Starts each test with a record full of 0xAA, so the tests can tell slots that were cleared from
// fields that must not be touched.
class BuildMacroSlotsTest : public MacroFileFixture {
protected:
    BuildMacroSlotsTest() { std::memset(&record, 0xAA, sizeof record); }

    Bytes SlotHead(std::size_t slot, std::size_t n)
    {
        return Bytes(record.macroSlot[slot], record.macroSlot[slot] + n);
    }
    bool SlotZero(std::size_t slot) { return ZeroFrom(record.macroSlot[slot], 0); }

    SettingsRecord record;
};

TEST_F(BuildMacroSlotsTest, NoMacroFileLeavesTheRecordAlone)
{
    // A missing file must not wipe the macros already in the record. That differs from a file with
    // an empty name list, which clears all slots.
    SettingsRecord before = record;
    BuildMacroSlots(ini, kPath, record);
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
    // A file without a name list is no macro file either.
    SetFile("[Other]\nx=1\n");
    BuildMacroSlots(ini, kPath, record);
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

TEST_F(BuildMacroSlotsTest, EncodesListedMacrosInOrderAndClearsTheRest)
{
    // The slot follows the number in the name list, so "Missing" leaves slot 1 empty and "Two"
    // still goes to slot 2. Its section is spelt [two], so section names must match without regard
    // to case.
    SetFile(
        "[MacroName]\nMacroCount=3\n0=Zero\n1=Missing\n2=Two\n"
        "[Zero]\nDelayTimeSelStatus=1\nMacroLoopTimes=3\nItemCount=3\n"
        "Item0=A   Dn\nItem1=80 ms\nItem2=A   Up\n"
        "[two]\nMacroLoopTimes=2\nItemCount=2\nItem0=B   Dn\nItem1=B   Up\n");
    BuildMacroSlots(ini, kPath, record);
    EXPECT_EQ(SlotHead(0, 8), (Bytes{0x00, 0x03, 0x05, 0x04, 0xFF, 0x04, 0x00, 0x50}));
    EXPECT_TRUE(ZeroFrom(record.macroSlot[0], 8));  // bytes 128..129 included
    EXPECT_TRUE(SlotZero(1));                       // listed, but no section
    EXPECT_EQ(SlotHead(2, 8), (Bytes{0x00, 0x02, 0x05, 0x05, 0xFF, 0x05, 0x00, 0x32}));
    for (std::size_t s = 3; s < kMacroSlotCount; ++s) EXPECT_TRUE(SlotZero(s)) << s;
    // Fields outside the macro slots must keep their fill.
    EXPECT_EQ(record.gap1883, 0xAA);
    EXPECT_EQ(record.buttonMacroMode[7], 0xAA);
}

// Values from the file that are out of range become 1 and are not capped: 70000 must not turn into
// 65535.
TEST_F(BuildMacroSlotsTest, BadLoopCountsBecomeOne)
{
    for (const char* loop : {"0", "70000", "abc", "-3", "4294967295", ""}) {
        SetFile(std::string("[MacroName]\nMacroCount=1\n0=M\n[M]\nMacroLoopTimes=") + loop +
                "\nItemCount=1\nItem0=A   Dn\n");
        BuildMacroSlots(ini, kPath, record);
        EXPECT_EQ(SlotHead(0, 4), (Bytes{0x00, 0x01, 0x05, 0x04})) << loop;
    }
}

TEST_F(BuildMacroSlotsTest, HostileCountsStopAtWhatExists)
{
    // The counts claim over four billion entries, but the file has 14 names and two items. Reading
    // must end soon and still find Item7 behind the gap; its release then follows the press
    // directly with the default delay of 50.
    std::string text = "[MacroName]\nMacroCount=4294967295\n";
    for (int i = 0; i < 14; ++i) text += std::to_string(i) + "=M" + std::to_string(i) + "\n";
    text += "[M11]\nItemCount=4294967295\nItem0=C   Dn\nItem7=C   Up\n";
    text += "[M12]\nItemCount=1\nItem0=D   Dn\n";
    SetFile(text);
    BuildMacroSlots(ini, kPath, record);
    EXPECT_EQ(SlotHead(11, 8), (Bytes{0x00, 0x01, 0x05, 0x06, 0xFF, 0x06, 0x00, 0x32}));
    for (std::size_t s = 0; s < 11; ++s) EXPECT_TRUE(SlotZero(s)) << s;
    // Names past the twelfth have no slot; nothing is written past the macro area.
    EXPECT_EQ(record.gap1883, 0xAA);
}

TEST_F(BuildMacroSlotsTest, EmptyNameListClearsEverySlot)
{
    SetFile("[MacroName]\nMacroCount=0\n0=\n");
    BuildMacroSlots(ini, kPath, record);
    for (std::size_t s = 0; s < kMacroSlotCount; ++s) EXPECT_TRUE(SlotZero(s)) << s;
}

// The same three presses go through both encoders. The first gives marker 05 and codes 00, 65, 00;
// the manager gives marker 32 and codes 65, 00, E3. A name without a code still takes its place as
// an event with code 0.
TEST_F(BuildMacroSlotsTest, TheTwoEncodersDifferInMarkerAndKeyTable)
{
    SetFile(
        "[MacroName]\nMacroCount=1\n0=Keys\n"
        "[Keys]\nMacroLoopTimes=1\nItemCount=3\n"
        "Item0=App   Dn\nItem1=Application   Dn\nItem2=Left GUI   Dn\n");
    BuildMacroSlots(ini, kPath, record);
    EXPECT_EQ(SlotHead(0, 12), (Bytes{0, 1, 0x05, 0x00, 0x7F, 0x65, 0, 50, 0x7F, 0x00, 0, 50}));

    MacroFile file(ini, kPath);
    MacroBuffers buffers;
    ASSERT_TRUE(buffers.Encode(file));
    const auto slot = buffers.Slot(0);
    EXPECT_EQ(Bytes(slot.begin(), slot.begin() + 12),
              (Bytes{0, 1, 0x32, 0x65, 0x7F, 0x00, 0, 50, 0x7F, 0xE3, 0, 50}));
    EXPECT_EQ(slot.size(), kMacroSlotSize);
}

TEST_F(BuildMacroSlotsTest, ManagerBuffersAreClearedBeforeEncodingAndCopiedWhole)
{
    MacroFile file(ini, kPath);
    MacroBuffers buffers;
    // Puts a known value into slot 5, with 7 in the low byte of the loop count, to show later
    // whether Encode kept or cleared the buffers.
    buffers.SetLoopCount(5, 7);
    EXPECT_FALSE(buffers.Encode(file));  // no file: buffers keep what they held
    EXPECT_EQ(buffers.Slot(5)[1], 7);

    // The macro has no MacroLoopTimes, so its loop count must come out as 1.
    SetFile("[MacroName]\nMacroCount=1\n0=M\n[M]\nItemCount=1\nItem0=A   Dn\n");
    ASSERT_TRUE(buffers.Encode(file));
    EXPECT_TRUE(ZeroFrom(buffers.Slot(5), 0));
    // Empty slots are copied too: the zeros have to replace the 0xAA in slots 1 and up, while the
    // byte outside the macro area stays.
    buffers.CopyToRecord(record);
    EXPECT_EQ(SlotHead(0, 5), (Bytes{0, 1, 0x32, 0x04, 0}));
    for (std::size_t s = 1; s < kMacroSlotCount; ++s) EXPECT_TRUE(SlotZero(s)) << s;
    EXPECT_EQ(record.gap1883, 0xAA);
}

}  // namespace
}  // namespace brevak
