/*
 * Turns the stored numbers of a settings record, and the sections of the macro file, into words
 * and JSON values. ReadMacros supplies the entries that MacrosJson lists and ButtonFunctionWords
 * searches to name a button's macro. Effects, keys and button types that the lookup tables do not
 * name are spelled with their number, so an odd record still gives readable output.
 */
#include "exchange/ProfileWords.h"

#include "device/PointerSettings.h"
#include "macro/KeyTables.h"
#include "macro/MacroFile.h"
#include "profile/ButtonFunctions.h"

namespace brevak {

QString EffectName(LightingTarget target, uint8_t effect)
{
    // Off is settled before the table lookup, so it reads the same for both targets.
    if (effect == kEffectOff)
        return QStringLiteral("off");
    if (const LightingOption* o = FindLightingOption(target, effect))
        return QUtf8(o->cliName);
    return QStringLiteral("effect %1").arg(effect);
}

QJsonObject LightingJson(const SettingsRecord& r, LightingTarget target)
{
    const uint8_t effect = StoredEffect(r, target);
    QJsonObject o;
    o.insert("effect", EffectName(target, effect));
    // "level" is left out when the effect has no enabled bar or the bar yields no value.
    if (const auto bar = EnabledBar(target, effect))
        if (const auto level = BarValue(r, target, *bar))
            o.insert("level", *level);
    const auto& colors = target == LightingTarget::Mouse ? r.lightColor : r.padColor;
    QJsonArray list;
    for (const auto& c : colors) list.append(HexColor(c));
    o.insert("colors", list);
    const int selected = SelectedColor(r, target);
    // Swatches are stored from 0 and shown from 1, so 0 gives 1. The multicolor value is tested
    // first, as it is a marker and not a position.
    o.insert("color",
             selected == kMultiColorSwatch ? QJsonValue("multi") : QJsonValue(selected + 1));
    return o;
}

QJsonObject PointerJson(const SettingsRecord& r)
{
    const PointerSettingsValues p = MapPointerSettings(r);
    QJsonObject pointer{
        {"precision", p.enhancePrecision}, {"speed", p.speed}, {"doubleClickMs", p.doubleClickMs}};
    // This value is a marker for a whole screen, so it must not be printed as a line count.
    if (p.wheelLines == PointerSettingsBackend::kScrollOneScreen) {
        pointer.insert("wheelLines", "screen");
    } else {
        pointer.insert("wheelLines", p.wheelLines);
    }
    return pointer;
}

QString HexColor(const uint8_t* rgb)
{
    // Two digits padded with zeros keep the length at six: bytes 255, 8, 0 give "ff0800".
    return QStringLiteral("%1%2%3")
        .arg(rgb[0], 2, 16, QLatin1Char('0'))
        .arg(rgb[1], 2, 16, QLatin1Char('0'))
        .arg(rgb[2], 2, 16, QLatin1Char('0'));
}

std::vector<MacroEntry> ReadMacros(PrivateProfile& ini, const std::string& macroFilePath)
{
    MacroFile file(ini, macroFilePath);
    std::vector<MacroEntry> out;
    if (!file.Exists())
        return out;
    int slot = 0;
    // A macro's slot is its position in the name list, so reordering the names would change which
    // macro a button's stored index means.
    for (const std::string& name : file.ReadNames(kMaxMacros)) {
        const MacroSection section = file.ReadMacro(name);
        out.push_back({slot++, name, LoopCountOf(section.loopText), section.items,
                       section.delayFlagText == "1"});
    }
    return out;
}

QJsonArray MacrosJson(const std::vector<MacroEntry>& macros)
{
    QJsonArray list;
    for (const MacroEntry& m : macros) {
        QJsonArray items;
        for (const std::string& item : m.items) items.append(QUtf8(item));
        // recordDelay is not part of this form; code that needs it has to take it from the
        // entries.
        list.append(QJsonObject{
            {"slot", m.slot}, {"name", QUtf8(m.name)}, {"loops", m.loops}, {"items", items}});
    }
    return list;
}

std::string ButtonFunctionWords(const SettingsRecord& record, int button,
                                const std::vector<MacroEntry>& macros)
{
    // Null for a button whose stored type matches no function; the type number is then shown
    // instead.
    const ButtonFunction* f = FunctionOfButton(record, button);
    if (!f)
        return "unknown (type " + std::to_string(record.buttonType[button]) + ")";
    if (f->param == ButtonParam::Key) {
        const std::string_view name = GetKeyCodeName(record.buttonKey[button]);
        return name.empty() ? "key (code " + std::to_string(record.buttonKey[button]) + ")"
                            : "key " + std::string(name);
    }
    if (f->param == ButtonParam::Macro) {
        const int slot = record.buttonMacroIndex[button];
        // Fallback for an index no entry has, counted from 1 for the reader: stored index 0 reads
        // "slot 1".
        std::string name = "slot " + std::to_string(slot + 1);
        for (const MacroEntry& m : macros)
            if (m.slot == slot)
                name = m.name;
        // A mode without a word adds nothing, not even the separating space.
        const std::string_view mode = MacroModeCliName(record.buttonMacroMode[button]);
        return "macro " + name + (mode.empty() ? "" : " " + std::string(mode));
    }
    // These functions have no command word of their own, so the type number tells them apart.
    if (f->cliName.empty())
        return "tilt (type " + std::to_string(f->buttonType) + ")";
    if (f->cliGroup.empty())
        return std::string(f->cliName);
    return std::string(f->cliGroup) + " " + std::string(f->cliName);
}

}  // namespace brevak
