// A profile as a person reads it: the "view" of `show --json` and the text `show` prints.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <string>
#include <vector>

#include "profile/DpiRules.h"
#include "profile/LanguageTable.h"
#include "profile/PanelHost.h"
#include "profile/SettingsRecord.h"

namespace brevak {
class PointerSettingsBackend;
class PrivateProfile;
}  // namespace brevak

namespace brevak::cli {

struct MacroEntry {
    int slot = 0;  // 0-based, as the record's macro area counts
    std::string name;
    int loops = 1;
    std::vector<std::string> items;
};

// The macros of the macro file in slot order (at most twelve); empty without a macro file.
std::vector<MacroEntry> ReadMacros(PrivateProfile& ini, const std::string& macroFilePath);
QJsonArray MacrosJson(const std::vector<MacroEntry>& macros);
QString MacrosText(const std::vector<MacroEntry>& macros);

// A button's function in the words `set button` takes ("media next", "macro Copy once").
std::string ButtonFunctionWords(const SettingsRecord& record, int button,
                                const std::vector<MacroEntry>& macros);

struct ViewContext {
    DpiScale scale = DpiScale::Standard;
    int profileLine = 1;  // 1-based
    std::string profileName;
    ButtonCaptions captions;
    std::vector<MacroEntry> macros;
    // When set, the view says which backend takes the pointer settings and what it cannot take.
    const PointerSettingsBackend* pointer = nullptr;
};

QJsonObject ProfileViewJson(const SettingsRecord& record, const ViewContext& context);
// Short aligned lines built from the view.
QString ProfileViewText(const QJsonObject& view);

// "rrggbb" of three stored bytes.
QString HexColor(const uint8_t* rgb);

}  // namespace brevak::cli
