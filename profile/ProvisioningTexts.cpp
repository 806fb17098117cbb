#include "profile/ProvisioningTexts.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "profile/ButtonFunctions.h"
#include "profile/LanguageTable.h"

namespace brevak {

namespace {

// The profile list's word for a new profile, by language.
std::string_view NewProfileWord(std::string_view code)
{
    if (code == "DE") {
        return "Profil";
    }
    if (code == "CHT") {
        return "設定檔";
    }
    return "Profile";
}

}  // namespace

std::string LanguageCodeForLocale(std::string_view locale)
{
    // "de_DE.UTF-8@euro": only language and territory matter.
    const auto cut = locale.find_first_of(".@");
    const std::string_view name = locale.substr(0, cut);
    const std::string_view language = name.substr(0, name.find_first_of("_-"));
    if (language == "de") {
        return "DE";
    }
    if (language == "zh") {
        // "zh_TW", "zh-Hant", "zh-Hant-HK": any later component naming Traditional Chinese.
        std::string_view rest = name.substr(std::min(language.size() + 1, name.size()));
        while (!rest.empty()) {
            const auto end = rest.find_first_of("_-");
            const std::string_view part = rest.substr(0, end);
            if (part == "TW" || part == "HK" || part == "MO" || part == "Hant") {
                return "CHT";
            }
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
        return "CHS";
    }
    return "EN";
}

std::string NewProfileName(std::string_view languageCode, int number)
{
    return std::string(NewProfileWord(languageCode)) + " " + std::to_string(number);
}

std::array<std::string, 7> BaseButtonLabels(std::string_view languageCode)
{
    // A new data folder always needs words: a code the tables do not know gets English.
    const LanguageTable table(IsKnownLanguageCode(languageCode) ? languageCode : "EN");
    // The factory-default functions: left, right and middle click, Fn, snipe, DPI +, DPI -.
    return {table.Text(TextId::TextClick),  table.Text(TextId::TextMenu),
            table.Text(TextId::TextScroll), std::string(kFnCaption),
            table.Text(TextId::TextSnipe),  table.Text(TextId::TextDpiUp),
            table.Text(TextId::TextDpiDown)};
}

}  // namespace brevak
