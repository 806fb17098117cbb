/*
 * Checks how a settings record becomes the mouse's button table. ButtonCode turns one button's
 * type and parameter into four bytes, and BuildButtonBlock lays the codes out in slots. Most cases
 * start from the factory record and change just what they test, so untouched fields keep their
 * factory values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SimFixture.h"
#include "device/ButtonBlock.h"

namespace brevak::test {
namespace {

using Code = ButtonCodeBytes;

// One button, one change: set the type (and its parameter) on button 2 of a factory record.
struct Case {
    const char* name;
    uint8_t type;
    // Empty for types that take no parameter from the record, or where the factory value will do.
    std::function<void(SettingsRecord&)> set;
    Code code;
};

TEST(ButtonBlockTest, CodesByType)
{
    // A constant with a literal value, so the lambdas below can use it as an index without
    // capturing it.
    const int k = 2;
    // The macro rows show that modes are translated and not copied: 0 becomes 0x01, 1 becomes 0x03
    // and 2 stays 0x02, while 9 passes through as it is. Types 12, 13 and 19 and command 7 give
    // four zero bytes.
    const Case cases[] = {
        {"left", 0, {}, {0x00, 0xF0, 0x00, 0x02}},
        {"forward", 3, {}, {0x00, 0xF4, 0x00, 0x02}},
        {"back", 4, {}, {0x00, 0xF3, 0x00, 0x02}},
        {"double click", 5, {}, {0x02, 0xF0, 0x01, 0x0C}},
        {"dpi loop",
         6,
         [](SettingsRecord& r) { r.buttonDpiAction[k] = 3; },
         {0x00, 0x00, 0x03, 0x08}},
        {"media player",
         7,
         [](SettingsRecord& r) { r.buttonMediaCode[k] = 0x83; },
         {0x01, 0x83, 0x00, 0x04}},
        {"volume",
         7,
         [](SettingsRecord& r) { r.buttonMediaCode[k] = 0xB5; },
         {0x00, 0xB5, 0x00, 0x04}},
        {"ctrl+c",
         8,
         [](SettingsRecord& r) { r.buttonOfficeKey[k] = 0x06; },
         {0x00, 0x06, 0xE0, 0x01}},
        {"my computer",
         9,
         [](SettingsRecord& r) { r.buttonCommandIndex[k] = 0; },
         {0x01, 0x94, 0x00, 0x04}},
        {"maximise",
         9,
         [](SettingsRecord& r) { r.buttonCommandIndex[k] = 3; },
         {0x1B, 0x2C, 0xE2, 0x01}},
        {"run dialog",
         9,
         [](SettingsRecord& r) { r.buttonCommandIndex[k] = 6; },
         {0x00, 0x15, 0xE3, 0x01}},
        {"command 7", 9, [](SettingsRecord& r) { r.buttonCommandIndex[k] = 7; }, {}},
        {"key without usage",
         10,
         [](SettingsRecord& r) { r.buttonKey[k] = 0; },
         {0x00, 0x00, 0x00, 0x01}},
        {"macro mode 0",
         11,
         [](SettingsRecord& r) { r.buttonMacroIndex[k] = 11, r.buttonMacroMode[k] = 0; },
         {0x0B, 0x01, 0x00, 0x0A}},
        {"macro mode 1",
         11,
         [](SettingsRecord& r) { r.buttonMacroMode[k] = 1; },
         {0x00, 0x03, 0x00, 0x0A}},
        {"macro mode 2",
         11,
         [](SettingsRecord& r) { r.buttonMacroMode[k] = 2; },
         {0x00, 0x02, 0x00, 0x0A}},
        {"macro mode 9 kept",
         11,
         [](SettingsRecord& r) { r.buttonMacroMode[k] = 9; },
         {0x00, 0x09, 0x00, 0x0A}},
        {"deactivated", 13, {}, {}},
        {"type 12", 12, {}, {}},
        {"tilt right", 16, {}, {0x00, 0xF6, 0x00, 0x02}},
        {"fn", 17, {}, {0x00, 0x00, 0x04, 0x0C}},
        {"snipe", 18, {}, {0x00, 0x07, 0x02, 0x0C}},
        {"type 19", 19, {}, {}},
    };
    for (const Case& c : cases) {
        SettingsRecord r = FactoryRecord();
        r.buttonType[k] = c.type;
        // Calling an empty std::function would throw.
        if (c.set)
            c.set(r);
        EXPECT_EQ(ButtonCode(r, k), c.code) << c.name;
    }
}

TEST(ButtonBlockTest, StaleParametersOfOtherTypesAreIgnored)
{
    SettingsRecord r = FactoryRecord();
    r.buttonType[0] = 10;
    r.buttonKey[0] = 0x04;
    r.buttonMediaCode[0] = 0x83;
    r.buttonMacroIndex[0] = 5;
    // Type 10 reads just the key field, so 0x04 appears in the code while the media code 0x83 and
    // macro index 5 leave no trace.
    EXPECT_EQ(ButtonCode(r, 0), (Code{0x00, 0x04, 0x00, 0x01}));
}

// Slot s takes bytes 4 * s to 4 * s + 3, so slot 4 is bytes 16 to 19.
Code Slot(const std::array<uint8_t, kButtonTableSize>& t, int s)
{
    return {t[4 * s], t[4 * s + 1], t[4 * s + 2], t[4 * s + 3]};
}

TEST(ButtonBlockTest, FactoryBlockSwapsButtonsThreeAndFour)
{
    std::array<uint8_t, kButtonTableSize> table;
    // A non-zero fill makes any byte that BuildButtonBlock leaves unwritten show up in the
    // comparisons.
    table.fill(0x99);  // the whole table is cleared, not only the sent half
    BuildButtonBlock(FactoryRecord(), table.data());
    // Slots 3 and 4 hold the snipe and fn codes of CodesByType, in swapped order: slot 3 comes
    // from button 4 and slot 4 from button 3.
    const Code expected[16] = {
        {0x00, 0xF0, 0x00, 0x02},
        {0x00, 0xF1, 0x00, 0x02},
        {0x00, 0xF2, 0x00, 0x02},
        {0x00, 0x07, 0x02, 0x0C},
        {0x00, 0x00, 0x04, 0x0C},
        {0x00, 0x00, 0x01, 0x08},
        {0x00, 0x00, 0x02, 0x08},
        {0x00, 0x00, 0x03, 0x0C},
        {0x00, 0x00, 0x01, 0x0B},
        {},
        {},
        {},
        {},
        {},
        {0x00, 0x01, 0x01, 0x05},
        {0x00, 0x01, 0x02, 0x05},
    };
    for (int s = 0; s < 16; ++s) EXPECT_EQ(Slot(table, s), expected[s]) << "slot " << s;
    // Slots 16 to 31 must be overwritten with zeros even though no button fills them.
    for (int s = 16; s < 32; ++s) EXPECT_EQ(Slot(table, s), Code{}) << "slot " << s;
}

TEST(ButtonBlockTest, BackOnButtonThreeLandsInSlotFour)
{
    SettingsRecord r = FactoryRecord();
    r.buttonType[3] = 4;  // back
    r.buttonType[4] = 3;  // forward
    std::array<uint8_t, kButtonTableSize> table{};
    BuildButtonBlock(r, table.data());
    // Forward was set on button 4 and comes out in slot 3, so the swap follows the button's
    // position and not its type.
    EXPECT_EQ(Slot(table, 3), (Code{0x00, 0xF4, 0x00, 0x02}));
    EXPECT_EQ(Slot(table, 4), (Code{0x00, 0xF3, 0x00, 0x02}));
}

}  // namespace
}  // namespace brevak::test
