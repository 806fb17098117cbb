// A profile's settings in the words people read: the pieces that `show --json` and an exported
// profile document share, so both spell every value alike.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "profile/LightingRules.h"
#include "profile/SettingsRecord.h"

namespace brevak {

class PrivateProfile;

struct MacroEntry {
    int slot = 0;  // 0-based, as the record's macro area counts
    std::string name;
    int loops = 1;
    std::vector<std::string> items;
    bool recordDelay = false;  // "DelayTimeSelStatus"
};

// The macros of the macro file in slot order (at most twelve); empty without a macro file.
std::vector<MacroEntry> ReadMacros(PrivateProfile& ini, const std::string& macroFilePath);
// [{slot, name, loops, items}] as `macros --json` prints them.
QJsonArray MacrosJson(const std::vector<MacroEntry>& macros);

// A button's function in the words `set button` takes ("media next", "macro Copy once"); a
// macro is named by the entry of `macros` with its slot, else "slot N".
std::string ButtonFunctionWords(const SettingsRecord& record, int button,
                                const std::vector<MacroEntry>& macros);

// {effect, level (when the effect has one), color (swatch 1..5 or "multi"), colors [6 x rrggbb]}.
QJsonObject LightingJson(const SettingsRecord& record, LightingTarget target);
// The effect's CLI name, or "effect N" for a number no row shows.
QString EffectName(LightingTarget target, uint8_t effect);
// {precision, speed, wheelLines (number or "screen"), doubleClickMs}.
QJsonObject PointerJson(const SettingsRecord& record);

// "rrggbb" of three stored bytes.
QString HexColor(const uint8_t* rgb);

inline QString QUtf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace brevak
