/*
 * Checks the table of interface texts for the four language codes, and the smaller lookups that
 * depend on the code: list language, font family and numbered entries. A LanguageTable is built
 * from a code and then asked for texts by TextId; an unknown code gives a table that can still be
 * queried but holds empty texts. The code is matched exactly throughout, and the lookups differ in
 * what they do when nothing matches.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "profile/LanguageTable.h"

namespace brevak {
namespace {

// The codes that build a filled table. Tests that loop over this list cover a further language as
// soon as its code is added here.
constexpr std::string_view kCodes[] = {"EN", "DE", "CHS", "CHT"};

TEST(LanguageTable, EveryEntryHasTextInEveryLanguage)
{
    for (std::string_view code : kCodes) {
        const LanguageTable table(code);
        EXPECT_TRUE(table.IsBuilt()) << code;
        EXPECT_EQ(table.LanguageCode(), code);
        for (std::size_t i = 0; i < kTextCount; ++i) {
            // Walking the raw indices up to kTextCount catches an entry that was added to the
            // enumeration but left without text in one of the languages. The message gives the
            // code and the index.
            EXPECT_FALSE(table.Text(static_cast<TextId>(i)).empty()) << code << " entry " << i;
        }
    }
}

TEST(LanguageTable, EnglishTextsStandAsDocumented)
{
    const LanguageTable table("EN");
    // The texts are compared in full, with spelling, punctuation and trailing blanks, so a change
    // of wording in the table has to be made here as well.
    const std::pair<TextId, std::string_view> rows[] = {
        {TextId::TextIniSection, "Setting-EN"},
        {TextId::TextTitle, "Brevak-10800dpi"},
        {TextId::TextBackView, "Back"},
        {TextId::TextMousepadLighting, "MousePad Lighting"},
        {TextId::TextXAxis, "x-Axis"},
        {TextId::TextButton7, "Button 7"},
        {TextId::TextDpiLoop, "DPI Loop"},
        {TextId::TextScrollOneScreen, "Scroll One screenn"},
        {TextId::TextScroll, "Scroll "},
        {TextId::TextAdditionalMenu, "Additional Commands +"},
        {TextId::TextClickGuard, "At least one button must be set as the \"click\" function."},
        {TextId::TextDpiStage1, "Switch DPI into the first stage "},
        {TextId::TextDpiStage7, "Switch DPI into the seven stage "},
        {TextId::TextDpiStage8, "Switch DPI into the eight stage "},
        {TextId::TextDeviceMissing, "The system did not detect Brevak-10800dpi!"},
        {TextId::TextDeviceFound, "The system detect Brevak-10800dpi."},
        {TextId::TextAttention, "ATTENTION!!"},
        {TextId::TextColorNote,
         "Note: the color of the product in drive is for reference only,please take real product "
         "as criterion, thank you!"},
        {TextId::TextOff, "OFF"},
        {TextId::TextOn, "ON"},
    };
    for (const auto& [id, text] : rows) {
        EXPECT_EQ(table.Text(id), text) << static_cast<int>(id);
    }
}

TEST(LanguageTable, TellingRowsInEveryLanguage)
{
    struct Row {
        std::string_view code;
        TextId id;
        std::string_view text;
    };
    // A sample per language instead of the full table. The TextIniSection rows matter beyond
    // display: "Setting-" plus the code has the form of the section name that the profile tests
    // hand to the store for button labels, so it must differ between languages.
    const Row rows[] = {
        {"DE", TextId::TextIniSection, "Setting-DE"},
        {"DE", TextId::TextTitle, "Brevak-10800dpi"},
        {"DE", TextId::TextClick, "Klick"},
        {"DE", TextId::TextAssignKey, "Keyboard-Taste zuweisen +"},
        {"DE", TextId::TextMacro, "Makro"},
        {"DE", TextId::TextClickGuard,
         "Mindestens eine Taste muss mit der „Klick“-Funktion belegt sein."},
        {"DE", TextId::TextResetQuestion, "Auf Werkseinstellungen zurücksetzen?"},
        {"DE", TextId::TextAttention, "ACHTUNG!!"},
        {"CHS", TextId::TextIniSection, "Setting-CHS"},
        {"CHS", TextId::TextClick, "左键"},
        {"CHS", TextId::TextAssignKey, "单键"},
        {"CHS", TextId::TextMacro, "宏"},
        {"CHS", TextId::TextClickGuard, "左键功能必须选择！"},
        {"CHS", TextId::TextResetQuestion, "是否恢复到出厂默认值?"},
        {"CHS", TextId::TextAttention, "注意!"},
        {"CHS", TextId::TextOff, "关闭"},
        {"CHS", TextId::TextOn, "开启"},
        {"CHT", TextId::TextIniSection, "Setting-CHT"},
        {"CHT", TextId::TextClick, "點擊"},
        {"CHT", TextId::TextAssignKey, "指派鍵盤按鍵"},
        {"CHT", TextId::TextMacro, "巨集鍵"},
        {"CHT", TextId::TextClickGuard, "至少一鍵須設定為左鍵功能"},
        {"CHT", TextId::TextResetQuestion, "是否恢復到出廠預設值?"},
        {"CHT", TextId::TextAttention, "警告!!"},
    };
    for (const auto& row : rows) {
        // A temporary table is enough, since the text is compared before the table is destroyed at
        // the end of the statement.
        EXPECT_EQ(LanguageTable(row.code).Text(row.id), row.text)
            << row.code << " entry " << static_cast<int>(row.id);
    }
}

TEST(LanguageTable, LanguagesDifferWhereTheyShould)
{
    // A copied English row in a translation is the usual slip; the texts below must differ.
    const TextId translated[] = {TextId::TextApply,        TextId::TextCancel, TextId::TextExit,
                                 TextId::TextColorNote,    TextId::TextOff,    TextId::TextOn,
                                 TextId::TextDeviceMissing};
    const LanguageTable english("EN");
    for (std::string_view code : {"DE", "CHS", "CHT"}) {
        const LanguageTable table(code);
        for (TextId id : translated) {
            EXPECT_NE(table.Text(id), english.Text(id)) << code << " " << static_cast<int>(id);
        }
    }
}

TEST(LanguageTable, StageNotificationsEndWithABlankBeforeTheDpi)
{
    for (std::string_view code : kCodes) {
        const LanguageTable table(code);
        // Stages are counted from 1 here, while the stage rows of the settings record are indexed
        // from 0.
        for (int stage = 1; stage <= 8; ++stage) {
            const std::string& text = table.Text(DpiStageText(stage));
            // Has to be an ASSERT: calling back() on an empty string is undefined, so the test
            // must stop before the next line.
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.back(), ' ') << code << " stage " << stage;
        }
    }
}

TEST(LanguageTable, UnknownCodeLeavesEveryEntryEmpty)
{
    // Near misses of real codes: wrong case ("en", "De"), a trailing blank, a code cut short
    // ("CH") and one with an extra letter ("CHSX"). None may be accepted by trimming, case folding
    // or prefix matching.
    for (std::string_view code : {"", "en", "De", "FR", "EN ", "CH", "CHSX"}) {
        const LanguageTable table(code);
        EXPECT_FALSE(table.IsBuilt()) << code;
        EXPECT_FALSE(IsKnownLanguageCode(code)) << code;
        // The code is kept as it was given even though no table was built for it, so
        // LanguageCode() alone does not show whether the texts exist; IsBuilt() does.
        EXPECT_EQ(table.LanguageCode(), code);
        for (std::size_t i = 0; i < kTextCount; ++i) {
            EXPECT_TRUE(table.Text(static_cast<TextId>(i)).empty()) << code << " entry " << i;
        }
    }
}

TEST(LanguageTable, ListLanguageTreatsEveryOtherCodeAsEnglish)
{
    EXPECT_EQ(ListLanguageFor("DE"), ListLanguage::German);
    EXPECT_EQ(ListLanguageFor("CHS"), ListLanguage::SimplifiedChinese);
    EXPECT_EQ(ListLanguageFor("CHT"), ListLanguage::TraditionalChinese);
    // Unlike the text table, this lookup has a fallback: "FR" leaves a LanguageTable empty but
    // gives English here. "de" also ends up as English, because case matters.
    for (std::string_view code : {"EN", "en", "", "de", "FR"}) {
        EXPECT_EQ(ListLanguageFor(code), ListLanguage::English) << code;
    }
}

TEST(LanguageTable, ChineseTextsUseAChineseFont)
{
    EXPECT_EQ(InterfaceFontFamily("CHS"), "黑体");
    EXPECT_EQ(InterfaceFontFamily("CHT"), "黑体");
    EXPECT_EQ(InterfaceFontFamily("DE"), "Arial");
    // Lower case does not match the Chinese code and so gets the Arial fallback, just as "DE"
    // does.
    EXPECT_EQ(InterfaceFontFamily("chs"), "Arial");
}

TEST(LanguageTable, NumberedEntries)
{
    const LanguageTable table("EN");
    // Both helpers take numbers that start at 1, so a caller holding a zero-based index must add
    // 1.
    EXPECT_EQ(table.Text(ButtonCaptionText(1)), "Button 1");
    EXPECT_EQ(table.Text(ButtonCaptionText(7)), "Button 7");
    EXPECT_EQ(table.Text(DpiStageText(2)), "Switch DPI into the second stage ");
}

}  // namespace
}  // namespace brevak
