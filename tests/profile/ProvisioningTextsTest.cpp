/*
 * Pins the texts that provisioning derives from a locale: the language code, the names of new
 * profiles and the seven base button labels. The first three tests compare with literal values.
 * The last one ties the labels to the captions the function tables give for the same buttons, so
 * the two cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "profile/ButtonFunctions.h"
#include "profile/LanguageTable.h"
#include "profile/ProvisioningTexts.h"
#include "profile/SettingsRecord.h"

namespace brevak {
namespace {

TEST(ProvisioningTexts, LanguageCodeForLocale)
{
    // Only the language part selects German, so dsb_DE gives EN despite its region. For Chinese a
    // region or script decides, and it must match as a whole: TWX is not TW, so zh_TWX falls back
    // to CHS like plain zh.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"de_DE.UTF-8", "DE"},
        {"de_AT", "DE"},
        {"de", "DE"},
        {"de_CH.UTF-8@euro", "DE"},
        {"zh_CN.UTF-8", "CHS"},
        {"zh_SG", "CHS"},
        {"zh", "CHS"},
        {"zh_TW.UTF-8", "CHT"},
        {"zh_HK", "CHT"},
        {"zh_MO.UTF-8", "CHT"},
        {"en_US.UTF-8", "EN"},
        {"fr_FR", "EN"},
        {"C", "EN"},
        {"POSIX", "EN"},
        {"", "EN"},
        {"dsb_DE", "EN"},
        {"zh-Hant", "CHT"},
        {"zh_Hant_HK", "CHT"},
        {"zh-Hans-CN", "CHS"},
        {"zh_TWX", "CHS"},
    };
    for (const auto& [locale, code] : cases) {
        EXPECT_EQ(LanguageCodeForLocale(locale), code) << locale;
    }
}

TEST(ProvisioningTexts, NewProfileName)
{
    EXPECT_EQ(NewProfileName("EN", 1), "Profile 1");
    EXPECT_EQ(NewProfileName("DE", 2), "Profil 2");
    EXPECT_EQ(NewProfileName("CHS", 3), "Profile 3");
    EXPECT_EQ(NewProfileName("CHT", 4), "設定檔 4");
    EXPECT_EQ(NewProfileName("XX", 6), "Profile 6");
}

TEST(ProvisioningTexts, EnglishBaseLabels)
{
    // The trailing space in "Scroll " is part of the text, as the arrays are compared exactly.
    const std::array<std::string, 7> expected{"Click", "Menu",  "Scroll ", "Fn",
                                              "Snipe", "DPI +", "DPI -"};
    EXPECT_EQ(BaseButtonLabels("EN"), expected);
    // A new data folder always gets words, even for a code the tables do not know.
    EXPECT_EQ(BaseButtonLabels("fr"), expected);
}

TEST(ProvisioningTexts, BaseLabelsAreTheCaptionsOfTheFactoryDefaultFunctions)
{
    SettingsRecord record{};
    // Both arrays are indexed by button. Buttons 5 and 6 share type 6 and differ only in the DPI
    // action, 1 against 2, which gives DPI + and DPI -.
    const uint8_t types[] = {0, 1, 2, 17, 18, 6, 6};
    const uint8_t dpiActions[] = {13, 13, 13, 13, 13, 1, 2};
    for (int i = 0; i < 7; ++i) {
        record.buttonType[i] = types[i];
        record.buttonDpiAction[i] = dpiActions[i];
    }
    for (std::string_view code : {"EN", "DE", "CHS", "CHT"}) {
        const LanguageTable table(code);
        const auto labels = BaseButtonLabels(code);
        for (int i = 0; i < 7; ++i) {
            const ButtonFunction* function = FunctionOfButton(record, i);
            ASSERT_NE(function, nullptr) << i;
            EXPECT_EQ(labels[static_cast<std::size_t>(i)], FunctionCaption(*function, table))
                << code << " button " << i;
        }
    }
}

}  // namespace
}  // namespace brevak
