#include "profile/ProvisioningTexts.h"

#include <array>
#include <string>
#include <string_view>

namespace brevak {

namespace {

struct ProvisioningWords {
    std::string_view code;
    std::string_view newProfile;
    std::array<std::string_view, 7> baseLabels;
};

// Factory-default functions: left click, right click, middle click, Fn, snipe, DPI +, DPI -.
constexpr std::array<ProvisioningWords, 4> kWords{{
    {"EN", "Profile", {"Click", "Menu", "Scroll ", "Fn", "Snipe", "DPI +", "DPI -"}},
    {"DE", "Profil", {"Klick", "Menü", "Scrollen", "Fn", "Sniper", "DPI +", "DPI -"}},
    {"CHS", "Profile", {"左键", "右键", "中键", "Fn", "狙击", "DPI +", "DPI -"}},
    {"CHT", "設定檔", {"點擊", "右鍵", "中鍵", "Fn", "狙擊", "DPI +", "DPI -"}},
}};

// Provisioning always needs words; any code the tables do not know gets English.
const ProvisioningWords& WordsFor(std::string_view code)
{
    for (const auto& words : kWords) {
        if (words.code == code) {
            return words;
        }
    }
    return kWords[0];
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
        const std::string_view territory =
            language.size() < name.size() ? name.substr(language.size() + 1) : std::string_view{};
        if (territory == "TW" || territory == "HK" || territory == "MO" || territory == "Hant") {
            return "CHT";
        }
        return "CHS";
    }
    return "EN";
}

std::string NewProfileName(std::string_view languageCode, int number)
{
    return std::string(WordsFor(languageCode).newProfile) + " " + std::to_string(number);
}

std::array<std::string, 7> BaseButtonLabels(std::string_view languageCode)
{
    const auto& words = WordsFor(languageCode);
    std::array<std::string, 7> labels;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i] = std::string(words.baseLabels[i]);
    }
    return labels;
}

}  // namespace brevak
