// The per-language text data behind LanguageTable; each language lives in its own file.
#pragma once

#include <array>
#include <string_view>

#include "profile/LanguageTable.h"

namespace brevak {

struct TextEntry {
    TextId id;
    std::string_view text;
};

using LanguageTexts = std::array<TextEntry, kTextCount>;

// The same in every language; a setting of this build, not a translation.
inline constexpr std::string_view kMakerWebAddress = "https://brevak.example.org/";

// True when every entry appears exactly once: a forgotten or doubled row fails to compile.
constexpr bool CoversEveryEntryOnce(const LanguageTexts& texts)
{
    std::array<int, kTextCount> seen{};
    for (const auto& entry : texts) {
        const auto index = static_cast<std::size_t>(entry.id);
        if (index >= kTextCount || seen[index]++ != 0) {
            return false;
        }
    }
    return true;
}

const LanguageTexts& EnglishTexts();
const LanguageTexts& GermanTexts();
const LanguageTexts& SimplifiedChineseTexts();
const LanguageTexts& TraditionalChineseTexts();

}  // namespace brevak
