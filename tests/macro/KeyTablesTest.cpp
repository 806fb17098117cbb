/*
 * Checks the tables that link recorded virtual keys, key names and the key codes used in macros. A
 * virtual key first becomes a name, and that name is then looked up to get its code, so the
 * spelling has to agree between the tables. The tests pin chosen entries, the answers for unknown
 * input, and the way back from code to name. The manager's own name lookup and the hook's change
 * to the Enter key are covered as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "macro/KeyTables.h"

namespace brevak {
namespace {

TEST(KeyTablesTest, TablesHaveTheirSizesAndNoDuplicateNames)
{
    EXPECT_EQ(VirtualKeyNames().size(), 112u);
    EXPECT_EQ(KeyCodeNames().size(), 108u);
    std::set<std::string_view> vkNames, codeNames;
    // insert() reports false for a name that is already in the set, so a repeated name fails here
    // and is printed.
    for (const auto& e : VirtualKeyNames()) EXPECT_TRUE(vkNames.insert(e.name).second) << e.name;
    for (const auto& e : KeyCodeNames()) EXPECT_TRUE(codeNames.insert(e.name).second) << e.name;
}

// Values outside the table must give an empty name. 0x141 has the low byte 0x41, which is "A", so
// a lookup that cut the value to 8 bits would wrongly find a key.
TEST(KeyTablesTest, VirtualKeysToNames)
{
    const struct {
        uint32_t vk;
        std::string_view name;
    } cases[] = {
        {0x30, "0"},
        {0x39, "9"},
        {0x41, "A"},
        {0x5A, "Z"},
        {0x60, "Num 0"},
        {0x69, "Num 9"},
        {0x70, "F1"},
        {0x7B, "F12"},
        {0x0D, "Enter"},
        {0x6C, "Num Enter"},
        {0xA0, "Shift"},
        {0xA1, "Right Shift"},
        {0xA2, "Ctrl"},
        {0xA5, "Right Alt"},
        {0x2C, "Prnt Scrn"},
        {0xDC, "\\"},
        {0xDE, "'"},
        {0xF1, "L-Button"},
        {0xF3, "M-Button"},
        {0xF5, "Button 5"},
        {0x5D, "App"},
        {0x6E, "Num Del"},
        // Not in the table.
        {0x03, ""},
        {0x10, ""},
        {0x2A, ""},
        {0x7C, ""},
        {0xF0, ""},
        {0xFF, ""},
        {0x141, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetKeyStr(c.vk), c.name) << std::hex << c.vk;
}

// Digits don't start at zero: "1" is 0x1E, "9" is 0x26 and "0" follows at 0x27.
TEST(KeyTablesTest, NamesToKeyCodesAndBack)
{
    const struct {
        std::string_view name;
        uint8_t code;
    } cases[] = {
        {"A", 0x04},
        {"Z", 0x1D},
        {"1", 0x1E},
        {"9", 0x26},
        {"0", 0x27},
        {"F1", 0x3A},
        {"F12", 0x45},
        {"Num 1", 0x59},
        {"Num 9", 0x61},
        {"Num 0", 0x62},
        {"Enter", 0x28},
        {"Num Enter", 0x58},
        {"Eurpo(Note 2)", 0x32},
        {"Application", 0x65},
        {"Ctrl", 0xE0},
        {"Right Windows", 0xE7},
        {"L-Button", 0xF0},
        {"R-Button", 0xF1},
        {"M-Button", 0xF2},
        {"Num Del", 0x63},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetKeyCode(c.name), c.code) << c.name;
        EXPECT_EQ(GetKeyCodeName(c.code), c.name) << c.name;
    }
    // Names must match exactly, including case and trailing spaces; 0x00 is the answer for a name
    // without a code.
    for (std::string_view unknown : {"a", "Shift ", "", "Select", "Execute", "Help", "App",
                                     "Button 4", "Button 5", "Left GUI"})
        EXPECT_EQ(GetKeyCode(unknown), 0x00) << unknown;
    for (uint8_t code : {0x00, 0x03, 0x64, 0xE8, 0xF3, 0xFF})
        EXPECT_EQ(GetKeyCodeName(code), "") << int(code);
}

TEST(KeyTablesTest, KeyCodeNameIsTheInverseOfKeyCode)
{
    // This also shows that codes are unique: if two names shared one, the way back could return
    // just one of them and the other would fail.
    for (const auto& e : KeyCodeNames()) {
        EXPECT_EQ(GetKeyCode(e.name), e.keyCode) << e.name;
        EXPECT_EQ(GetKeyCodeName(e.keyCode), e.name) << e.name;
    }
}

// A name spelt differently in the two tables would record a key that encodes as nothing.
TEST(KeyTablesTest, EveryRecordableKeyboardNameHasAKeyCode)
{
    // These names are expected to give 0x00. A new virtual key name without a code must be added
    // here or the test fails.
    const std::set<std::string_view> uncoded{"Select", "Execute",  "Help",
                                             "App",    "Button 4", "Button 5"};
    for (const auto& e : VirtualKeyNames()) {
        if (uncoded.count(e.name)) {
            EXPECT_EQ(GetKeyCode(e.name), 0x00) << e.name;
        } else {
            EXPECT_NE(GetKeyCode(e.name), 0x00) << e.name;
        }
    }
}

// The manager knows code 0x65 as "App" where the other table says "Application", and adds "Left
// GUI". The remaining names must give the same code in both.
TEST(KeyTablesTest, ManagerTableDiffersInThreeNames)
{
    EXPECT_EQ(GetManagerKeyCode("App"), 0x65);
    EXPECT_EQ(GetManagerKeyCode("Left GUI"), 0xE3);
    EXPECT_EQ(GetManagerKeyCode("Application"), 0x00);
    for (const auto& e : KeyCodeNames()) {
        if (e.name != "Application") {
            EXPECT_EQ(GetManagerKeyCode(e.name), e.keyCode) << e.name;
        }
    }
}

// The extended flag matters for Enter: 0x0D becomes 0x6C, the value named "Num Enter". 0x2E stays
// the same even when extended.
TEST(KeyTablesTest, HookTurnsExtendedEnterIntoNumEnter)
{
    EXPECT_EQ(HookVirtualKey(0x0D, true), 0x6Cu);
    EXPECT_EQ(HookVirtualKey(0x0D, false), 0x0Du);
    EXPECT_EQ(HookVirtualKey(0x2E, true), 0x2Eu);
}

}  // namespace
}  // namespace brevak
