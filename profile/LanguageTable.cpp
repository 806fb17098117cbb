/*
 * Turns a profile's language code into interface texts, a font family and a list language.
 * TextsFor is the single lookup behind both the validity check and the table's constructor, so the
 * two cannot disagree about which codes are known. The constructor copies the chosen language's
 * rows into an array indexed by TextId, after which reading a text is a plain array access. The
 * last two functions compute a TextId from a number and rely on the enum's order.
 */
#include "profile/LanguageTable.h"

#include <algorithm>

#include "profile/LanguageTexts.h"

namespace brevak {

namespace {

// Compares exactly, so "en" or "De" gives nullptr. The pointer refers to the language's static
// table and is never owned by the caller.
const LanguageTexts* TextsFor(std::string_view code)
{
    if (code == "CHS") {
        return &SimplifiedChineseTexts();
    }
    if (code == "CHT") {
        return &TraditionalChineseTexts();
    }
    if (code == "EN") {
        return &EnglishTexts();
    }
    if (code == "DE") {
        return &GermanTexts();
    }
    return nullptr;
}

}  // namespace

ListLanguage ListLanguageFor(std::string_view languageCode)
{
    if (languageCode == "CHS") {
        return ListLanguage::SimplifiedChinese;
    }
    if (languageCode == "CHT") {
        return ListLanguage::TraditionalChinese;
    }
    if (languageCode == "DE") {
        return ListLanguage::German;
    }
    // "EN" has no branch of its own because it ends here with the unknown codes. An English result
    // therefore does not prove that the code is known; IsKnownLanguageCode answers that.
    return ListLanguage::English;
}

std::string_view InterfaceFontFamily(std::string_view languageCode)
{
    return languageCode == "CHS" || languageCode == "CHT" ? "黑体" : "Arial";
}

bool IsKnownLanguageCode(std::string_view languageCode)
{
    return TextsFor(languageCode) != nullptr;
}

LanguageTable::LanguageTable(std::string_view languageCode) : languageCode_(languageCode)
{
    // The code is already stored by now, so a table made from an unknown code still reports that
    // code while its texts stay empty and IsBuilt is false.
    const LanguageTexts* texts = TextsFor(languageCode);
    if (texts == nullptr) {
        return;
    }
    // Each text is placed by its id and not by its position, so the rows of a language file may
    // stand in any order.
    for (const auto& entry : *texts) {
        texts_[static_cast<std::size_t>(entry.id)] = std::string(entry.text);
    }
    built_ = true;
}

TextId ButtonCaptionText(int number)
{
    const int n = std::clamp(number, 1, 7);
    // Needs TextButton1 to TextButton7 to stay consecutive in TextId: 3 gives TextButton1 + 2,
    // which is TextButton3, while 0 is clamped to 1 and 9 to 7.
    return static_cast<TextId>(static_cast<std::size_t>(TextId::TextButton1) + (n - 1));
}

TextId DpiStageText(int stage)
{
    // The range reaches 8, one more than the seven stages of the settings record. The eight
    // TextDpiStage entries must stay consecutive, so that 8 lands on TextDpiStage1 + 7.
    const int n = std::clamp(stage, 1, 8);
    return static_cast<TextId>(static_cast<std::size_t>(TextId::TextDpiStage1) + (n - 1));
}

}  // namespace brevak
