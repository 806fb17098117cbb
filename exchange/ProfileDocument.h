// The exported profile document: one JSON object per profile ("format": "brevak-profile"),
// every setting by name in the user's units, the macros its buttons use, and the record fields
// the readable keys cannot rebuild, so that reading a written document gives the same record.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ProfileWords.h"
#include "profile/DpiRules.h"
#include "profile/LanguageTable.h"
#include "profile/PanelHost.h"
#include "profile/SettingsRecord.h"

namespace brevak {

inline constexpr char kProfileFormat[] = "brevak-profile";
inline constexpr int kProfileFormatVersion = 1;

using MacroSlotArea = std::array<uint8_t, kMacroSlotCount * kMacroSlotSize>;

// What an exported profile holds.
struct ProfileContent {
    SettingsRecord record{};
    std::string name;
    DpiScale scale = DpiScale::Standard;
    ButtonCaptions labels;
    // Every macro of the folder the record comes from (slots as there); the document keeps the
    // ones the buttons use.
    std::vector<MacroEntry> macros;
    // The macro area that folder's macro file encodes (what a load rebuilds); when the record's
    // own area differs, the document carries it.
    MacroSlotArea folderMacroSlots{};
};

// Indented UTF-8 JSON of `content`. Checks itself: reading the result back into the folder it
// came from gives the same record (the profile-index byte aside, which follows the line).
QByteArray WriteProfileDocument(const ProfileContent& content);

struct DocumentProblem {
    // True for a file that is no profile document (not JSON, a key twice, another format, too
    // large); false for a readable document with a refused value or a later version.
    bool notADocument = false;
    std::string message;  // names the key path ("dpi/standard/1/dpi") and the problem
};

// A document read and its top-level form checked; the values are checked by BuildProfileRecord.
struct ProfileDocument {
    QJsonObject root;
    std::string name;
    std::vector<MacroEntry> macros;  // slot: where it was in the exporting folder
    std::vector<std::string> notices;  // unknown keys, ignored
};

bool ReadProfileDocument(std::string_view bytes, ProfileDocument& out, DocumentProblem& problem);

// Where each macro of the document (same order) goes in the folder it is imported into.
struct MacroPlace {
    int slot = 0;
    std::string name;  // the name there ("Combo (2)" when "Combo" was taken by another macro)
};

struct BuildInput {
    std::vector<MacroPlace> places;
    // The macro area the target folder's macro file encodes once the macros are in; nullptr
    // when it has none (the area then stays as the document or the defaults give it).
    const MacroSlotArea* folderMacroSlots = nullptr;
    uint8_t profileIndex = 0;      // the line imported into
    const LanguageTable* language = nullptr;  // captions for buttons the document gives no label
};

// The record and labels the document describes: the factory defaults, then the raw fields it
// carries, then every readable value that differs from what those bytes show (a hand edit).
// False, with the key path in `problem`, for a refused value. Unknown keys below the top level
// are added to `notices`.
bool BuildProfileRecord(const ProfileDocument& document, const BuildInput& input,
                        SettingsRecord& record, ButtonCaptions& labels, DocumentProblem& problem,
                        std::vector<std::string>& notices);

}  // namespace brevak
