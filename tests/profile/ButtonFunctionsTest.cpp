/*
 * Checks how a function chosen for a mouse button is stored in the settings record, read back,
 * captioned and offered in menus or on the command line. Menu ids and command-line names both lead
 * to entries of one catalogue; assigning an entry writes a type byte and, for some types, a
 * parameter byte into the button's column. The type decides which parameter row counts, so other
 * rows may hold old values. Captions come from a language table passed in with each call. Refused
 * assignments are compared byte for byte with a copy taken before, since they must leave the
 * record alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "profile/ButtonFunctions.h"
#include "profile/LanguageTable.h"
#include "profile/SettingsRecord.h"

namespace brevak {
namespace {

// Record offsets of the button rows; column i is button i.
constexpr std::size_t kTypeRow = 171, kDpiRow = 179, kMediaRow = 195, kCommandRow = 203,
                      kOfficeRow = 235, kKeyRow = 243, kMacroIndexRow = 307, kMacroModeRow = 315;

// Each test starts from a zeroed record with the default functions for buttons 0 to 6. Button 0 is
// then the only "Click", which matters wherever a test reassigns it.
class ButtonFunctionsTest : public ::testing::Test {
protected:
    ButtonFunctionsTest()
    {
        // Factory-default functions: Click, Menu, Scroll, Fn, Snipe, DPI +, DPI -.
        const uint8_t types[] = {0, 1, 2, 17, 18, 6, 6};
        std::memcpy(record.buttonType, types, sizeof types);
        // Buttons 5 and 6 share type 6; only this action byte tells "DPI +" from "DPI -".
        record.buttonDpiAction[5] = 1;
        record.buttonDpiAction[6] = 2;
    }

    // The lookup result is dereferenced unchecked, so the menu id must be one that the catalogue
    // holds.
    AssignResult Assign(int button, int menuId, const LanguageTable& table)
    {
        return AssignButtonFunction(record, button, *FindFunctionByMenuId(menuId), table);
    }

    SettingsRecord record{};
    const LanguageTable english{"EN"};
};

TEST_F(ButtonFunctionsTest, MenuChoicesStoreTypeAndParameterInTheButtonsColumn)
{
    struct Case {
        int menuId;
        uint8_t type;
        std::size_t paramRow;  // 0: no parameter
        uint8_t param;
        const char* caption;
    };
    // For 2057 on button 3, type 7 goes to offset 171 + 3 = 174 and 0xEA to 195 + 3 = 198.
    const Case cases[] = {
        {2002, 1, 0, 0, "Menu"},
        {2003, 2, 0, 0, "Scroll "},
        {2004, 3, 0, 0, "Forward"},
        {2005, 4, 0, 0, "Back"},
        {2006, 5, 0, 0, "Double-Click"},
        {2009, 17, 0, 0, "Fn"},
        {2010, 18, 0, 0, "Snipe"},
        {2013, 13, 0, 0, "Deactivated"},
        {2020, 6, kDpiRow, 1, "DPI +"},
        {2021, 6, kDpiRow, 2, "DPI -"},
        {2022, 6, kDpiRow, 3, "DPI Loop"},
        {2030, 9, kCommandRow, 0, "My computer"},
        {2036, 9, kCommandRow, 6, "Run"},
        {2050, 7, kMediaRow, 0x83, "Open Media Player"},
        {2054, 7, kMediaRow, 0xCD, "Play/Pause"},
        {2057, 7, kMediaRow, 0xEA, "Volume Down"},
        {2060, 8, kOfficeRow, 0x11, "New"},
        {2062, 8, kOfficeRow, 0x06, "Copy"},
        {2069, 8, kOfficeRow, 0x04, "Select All"},
    };
    // Not button 0: that is the only "Click", so the click guard would refuse these assignments.
    constexpr int kButton = 3;
    for (const auto& c : cases) {
        // Taken anew for each case, because the record carries over and keeps the parameters of
        // earlier cases.
        SettingsRecord before = record;
        const AssignResult result = Assign(kButton, c.menuId, english);
        ASSERT_EQ(result.error, AssignError::None) << c.menuId;
        EXPECT_EQ(result.caption, c.caption) << c.menuId;
        const uint8_t* bytes = record.Bytes();
        EXPECT_EQ(bytes[kTypeRow + kButton], c.type) << c.menuId;
        // 0 can stand for "no parameter" since the lowest row used here starts at 171.
        if (c.paramRow != 0) {
            EXPECT_EQ(bytes[c.paramRow + kButton], c.param) << c.menuId;
        }
        // Only the type byte and the parameter byte of this column may change.
        for (std::size_t i = 0; i < kRecordSize; ++i) {
            if (i != kTypeRow + kButton && (c.paramRow == 0 || i != c.paramRow + kButton)) {
                // Stops at the first wrong byte, so one misplaced write does not report a whole
                // run of offsets.
                ASSERT_EQ(bytes[i], before.Bytes()[i]) << c.menuId << " offset " << i;
            }
        }
        // The stored column reads back as the same catalogue entry.
        EXPECT_EQ(FunctionOfButton(record, kButton), FindFunctionByMenuId(c.menuId)) << c.menuId;
    }
}

TEST_F(ButtonFunctionsTest, OtherRowsKeepStaleValues)
{
    ASSERT_EQ(Assign(2, 2050, english).error, AssignError::None);
    // "Forward" has no parameter, so only the type changes, from 7 to 3. The media code stays
    // behind and has no effect while the type is 3.
    ASSERT_EQ(Assign(2, 2004, english).error, AssignError::None);
    EXPECT_EQ(record.buttonType[2], 3);
    EXPECT_EQ(record.buttonMediaCode[2], 0x83);
}

TEST_F(ButtonFunctionsTest, CaptionsFollowTheLanguage)
{
    struct Case {
        const char* code;
        int menuId;
        const char* caption;
    };
    const Case cases[] = {
        {"DE", 2001, "Klick"},
        {"DE", 2050, "Mediaplayer öffnen"},
        {"DE", 2068, "Rückgängig machen"},
        {"DE", 2031, "Web: Startseite"},
        {"CHS", 2051, "下一首"},
        {"CHS", 2063, "粘贴"},
        {"CHS", 2035, "显示桌面"},
        {"CHT", 2056, "提高音量"},
        {"CHT", 2069, "選擇全部"},
        {"CHT", 2032, "搜尋程式及檔案"},
        {"CHT", 2009, "Fn"},
        // The lists treat any other code as English while the table stays empty.
        {"en", 2052, "Previous Track"},
        {"en", 2033, "Maximize"},
        {"en", 2001, ""},
        {"en", 2020, ""},
        {"en", 2009, "Fn"},
    };
    // Some captions come from the language table and some from lists built into the catalogue, so
    // the two can differ for the same code: "en" gives "Maximize" for 2033 but nothing for 2001.
    // "Fn" reads the same even with an empty table.
    for (const auto& c : cases) {
        EXPECT_EQ(FunctionCaption(*FindFunctionByMenuId(c.menuId), LanguageTable(c.code)),
                  c.caption)
            << c.code << " " << c.menuId;
    }
}

TEST_F(ButtonFunctionsTest, ClickGuardKeepsOneLeftClick)
{
    record.buttonType[2] = 0;  // buttons 0 and 2 are both "Click"
    // With two click buttons either one may be given away, because the other remains.
    EXPECT_FALSE(ClickGuardBlocks(record, 0));
    EXPECT_FALSE(ClickGuardBlocks(record, 2));
    ASSERT_EQ(Assign(2, 2003, english).error, AssignError::None);

    // Button 0 is now the last one. Button 1 is not a click button, so changing it costs nothing
    // and is not blocked.
    EXPECT_TRUE(ClickGuardBlocks(record, 0));
    EXPECT_FALSE(ClickGuardBlocks(record, 1));
    const SettingsRecord before = record;
    // The guard has to hold on all three ways to change a button: menu function, key and macro.
    EXPECT_EQ(Assign(0, 2002, english).error, AssignError::LastClick);
    EXPECT_EQ(AssignButtonKey(record, 0, 0x04, "A", english).error, AssignError::LastClick);
    EXPECT_EQ(AssignButtonMacro(record, 0, 1, 0, "M", english).error, AssignError::LastClick);
    EXPECT_EQ(std::memcmp(record.Bytes(), before.Bytes(), kRecordSize), 0);
    // Choosing "Click" again for the last click button takes nothing away.
    EXPECT_EQ(Assign(0, 2001, english).error, AssignError::None);
}

TEST_F(ButtonFunctionsTest, FnIsNotOfferedForButtonOneAndTiltNever)
{
    // The refusal must leave the button's "Menu" type, 1, in place.
    EXPECT_EQ(Assign(1, 2009, english).error, AssignError::NotOffered);
    EXPECT_EQ(record.buttonType[1], 1);
    for (int button : {0, 2, 3, 4, 5, 6}) {
        EXPECT_TRUE(FunctionOfferedFor(*FindFunctionByMenuId(2009), button)) << button;
    }
    // These two ids are in the catalogue, since Assign() finds them, but are still refused for a
    // button.
    EXPECT_EQ(Assign(4, 2007, english).error, AssignError::NotOffered);
    EXPECT_EQ(Assign(4, 2008, english).error, AssignError::NotOffered);
    // Valid buttons are 0..6, so 7 and -1 are the nearest wrong values on either side.
    EXPECT_EQ(Assign(7, 2002, english).error, AssignError::BadButton);
    EXPECT_EQ(Assign(-1, 2002, english).error, AssignError::BadButton);
    // A key or a macro needs more than a menu id, so these entries are stored through
    // AssignButtonKey and AssignButtonMacro instead.
    EXPECT_EQ(Assign(4, 2011, english).error, AssignError::NeedsDialog);
    EXPECT_EQ(Assign(4, 2012, english).error, AssignError::NeedsDialog);
}

TEST_F(ButtonFunctionsTest, KeyboardKey)
{
    AssignResult result = AssignButtonKey(record, 4, 0x2C, "Space", english);
    // The caption is the language's label, a hyphen and the key name handed in.
    EXPECT_EQ(result.caption, "Assign Keyboard Key-Space");
    EXPECT_EQ(record.Bytes()[kTypeRow + 4], 10);
    EXPECT_EQ(record.Bytes()[kKeyRow + 4], 0x2C);

    // The German entry carries its own trailing " +".
    result = AssignButtonKey(record, 4, 0, "App", LanguageTable("DE"));
    EXPECT_EQ(result.caption, "Keyboard-Taste zuweisen +-App");
    // Key code 0 is accepted and stored. What counts as "no key" is an empty name, as the next
    // refusal shows.
    EXPECT_EQ(record.buttonKey[4], 0);

    const SettingsRecord before = record;
    EXPECT_EQ(AssignButtonKey(record, 5, 0x04, "", english).error, AssignError::NoKey);
    EXPECT_EQ(std::memcmp(record.Bytes(), before.Bytes(), kRecordSize), 0);
}

TEST_F(ButtonFunctionsTest, Macro)
{
    // Slot 11 and mode 2 are the highest values allowed.
    const AssignResult result = AssignButtonMacro(record, 6, 11, 2, "Burst", english);
    ASSERT_EQ(result.error, AssignError::None);
    EXPECT_EQ(result.caption, "Macro:Burst");
    // The type for a macro is 11, the same number as the slot used here; only the row tells the
    // two apart.
    EXPECT_EQ(record.Bytes()[kTypeRow + 6], 11);
    EXPECT_EQ(record.Bytes()[kMacroIndexRow + 6], 11);
    EXPECT_EQ(record.Bytes()[kMacroModeRow + 6], 2);
    EXPECT_EQ(MacroNameFromCaption(result.caption, english), "Burst");

    const SettingsRecord before = record;
    // Each pair breaks a single limit: slots run 0..11 and modes 0..2.
    for (auto [slot, mode] : {std::pair{-1, 0}, {12, 0}, {0, 3}, {0, -1}}) {
        EXPECT_EQ(AssignButtonMacro(record, 5, slot, mode, "X", english).error,
                  AssignError::BadMacro)
            << slot << " " << mode;
    }
    EXPECT_EQ(std::memcmp(record.Bytes(), before.Bytes(), kRecordSize), 0);
}

TEST(ButtonFunctions, MacroModeNames)
{
    for (int mode = 0; mode < 3; ++mode) {
        // The two lookups must be inverse to each other for all three modes.
        EXPECT_EQ(MacroModeForCliName(MacroModeCliName(mode)), mode);
    }
    EXPECT_EQ(MacroModeForCliName("until-any"), 1);
    EXPECT_EQ(MacroModeForCliName("repeat"), std::nullopt);
    // A mode outside 0..2 gives an empty name, while an unknown name gives no mode.
    EXPECT_EQ(MacroModeCliName(3), "");
}

TEST_F(ButtonFunctionsTest, MacroNameFromCaption)
{
    // The name is what follows the last colon, so "a:b" comes back as "b".
    EXPECT_EQ(MacroNameFromCaption("Macro:a:b", english), "b");
    // The word in front of the colon is taken from the language table, so a caption has to be read
    // with the language it was made in.
    EXPECT_EQ(MacroNameFromCaption("Makro:Feuer", LanguageTable("DE")), "Feuer");
    EXPECT_EQ(MacroNameFromCaption("Click", english), std::nullopt);
    // An empty table must not take every caption for a macro caption.
    EXPECT_EQ(MacroNameFromCaption("Click", LanguageTable("")), std::nullopt);
}

TEST_F(ButtonFunctionsTest, CliNames)
{
    struct Case {
        const char* first;
        const char* second;
        int menuId;  // 0: not found
    };
    // Grouped functions need both words: neither "next" nor "media" is enough alone, and "media
    // copy" fails because "copy" belongs to another group. A surplus second word and a capital
    // letter also prevent a match.
    const Case cases[] = {
        {"click", "", 2001},
        {"middle", "", 2003},
        {"double-click", "", 2006},
        {"fn", "", 2009},
        {"off", "", 2013},
        {"dpi-loop", "", 2022},
        {"key", "", 2011},
        {"macro", "", 2012},
        {"media", "next", 2051},
        {"media", "open-player", 2050},
        {"office", "select-all", 2069},
        {"command", "search", 2032},
        {"command", "run", 2036},
        {"next", "", 0},
        {"media", "", 0},
        {"media", "copy", 0},
        {"click", "extra", 0},
        {"", "", 0},
        {"Click", "", 0},
    };
    for (const auto& c : cases) {
        const ButtonFunction* function = FindFunctionByCliName(c.first, c.second);
        EXPECT_EQ(function != nullptr ? function->menuId : 0, c.menuId)
            << c.first << " " << c.second;
    }
    // Every name the CLI offers leads back to its own entry.
    for (const auto& function : ButtonFunctionCatalogue()) {
        // An entry without a command-line name cannot be reached this way, so there is nothing to
        // look up.
        if (function.cliName.empty()) {
            continue;
        }
        const ButtonFunction* found =
            function.cliGroup.empty() ? FindFunctionByCliName(function.cliName)
                                      : FindFunctionByCliName(function.cliGroup, function.cliName);
        // Compares addresses, so two entries with the same name would show up: the lookup would
        // return one of them for both.
        EXPECT_EQ(found, &function) << function.menuId;
    }
}

TEST_F(ButtonFunctionsTest, MenuIdsOutsideTheCatalogueAreIgnored)
{
    // These ids lie next to the used ranges, for instance 2019 and 2023 around the DPI entries
    // 2020 to 2022.
    for (int id : {2000, 2014, 2019, 2023, 2037, 2049, 2058, 2070}) {
        EXPECT_EQ(FindFunctionByMenuId(id), nullptr) << id;
    }
    // A column can fail to name a function in two ways: type 12 has no entry at all, while type 7
    // is known but has none with media code 0x10. Both give null.
    record.buttonType[4] = 12;
    EXPECT_EQ(FunctionOfButton(record, 4), nullptr);
    record.buttonType[4] = 7;
    record.buttonMediaCode[4] = 0x10;
    EXPECT_EQ(FunctionOfButton(record, 4), nullptr);
}

// Lists the top level only. An entry that opens a submenu shows up as 0, and its contents are
// checked by a separate call.
std::vector<int> Ids(const std::vector<FunctionMenuEntry>& entries)
{
    std::vector<int> ids;
    for (const auto& entry : entries) {
        ids.push_back(entry.menuId);
    }
    return ids;
}

TEST_F(ButtonFunctionsTest, MenuOrderAndSubmenus)
{
    const auto menu = BuildFunctionMenu(0, english);
    // The four zeros at positions 8 to 11 are the submenus; the key and macro entries and
    // "Deactivated" come after them.
    EXPECT_EQ(Ids(menu), (std::vector<int>{2001, 2002, 2003, 2004, 2005, 2006, 2009, 2010, 0, 0, 0,
                                           0, 2011, 2012, 2013}));
    struct Sub {
        const char* caption;
        int width;
        std::vector<int> ids;
    };
    const Sub subs[] = {
        {"DPI Setting +", 90, {2020, 2021, 2022}},
        {"Multimedia Commands +", 120, {2050, 2051, 2052, 2053, 2054, 2055, 2056, 2057}},
        {"Basic Commands +", 130, {2060, 2061, 2062, 2063, 2064, 2065, 2066, 2067, 2068, 2069}},
        {"Additional Commands +", 130, {2030, 2031, 2032, 2033, 2034, 2035, 2036}},
    };
    for (std::size_t i = 0; i < std::size(subs); ++i) {
        // Holds for button 0, whose menu has eight plain entries, "Fn" among them, before the
        // first submenu.
        const auto& entry = menu[8 + i];
        EXPECT_EQ(entry.caption, subs[i].caption);
        EXPECT_EQ(entry.submenuItemWidth, subs[i].width);
        EXPECT_EQ(Ids(entry.submenu), subs[i].ids);
    }
    EXPECT_EQ(menu[12].caption, "Assign Keyboard Key");

    const auto second = BuildFunctionMenu(1, LanguageTable("CHS"));
    // Button 1 is not offered "Fn" (2009), so everything after it moves up one place and the
    // submenus take positions 7 to 10.
    EXPECT_EQ(Ids(second), (std::vector<int>{2001, 2002, 2003, 2004, 2005, 2006, 2010, 0, 0, 0, 0,
                                             2011, 2012, 2013}));
    EXPECT_EQ(second[0].caption, "左键");
    // Position 8 is therefore the second submenu here, the multimedia one, which stands at 9 for
    // button 0.
    EXPECT_EQ(second[8].submenu[0].caption, "多媒体播放器");
}

}  // namespace
}  // namespace brevak
