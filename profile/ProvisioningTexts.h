// The texts a new data folder is provisioned with, in the language of the given code.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace brevak {

// The language code for a locale name: de* gives "DE", zh_CN/zh_SG "CHS", zh_TW/zh_HK/zh_MO
// "CHT", anything else "EN".
std::string LanguageCodeForLocale(std::string_view locale);
// The profile list's new-profile word followed by " " and the number ("Profile 1", "Profil 1").
std::string NewProfileName(std::string_view languageCode, int number);
// The captions of the seven factory-default button functions (Click, Menu, Scroll , Fn, Snipe,
// DPI +, DPI -) in that language.
std::array<std::string, 7> BaseButtonLabels(std::string_view languageCode);

}  // namespace brevak
