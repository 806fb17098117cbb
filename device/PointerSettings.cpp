/*
 * Turns the profile's pointer codes into desktop values and pushes them through the backend.
 * MapPointerSettings does the clamping and conversion without touching the desktop;
 * ApplyPointerSettings then makes the calls. Support is queried separately and does not hold back
 * a call.
 */
#include "device/PointerSettings.h"

#include <algorithm>

#include "platform/Trace.h"
#include "profile/Conversions.h"

namespace brevak {

std::string_view PointerSettingName(PointerSetting setting)
{
    switch (setting) {
        case PointerSetting::Speed:
            return "speed";
        case PointerSetting::Precision:
            return "precision";
        case PointerSetting::DoubleClick:
            return "doubleClick";
        case PointerSetting::WheelLines:
            return "wheelLines";
        case PointerSetting::OneScreen:
            return "oneScreen";
    }
    // Reached only by a value outside the enumeration; the name is then empty.
    return {};
}

std::vector<PointerSetting> UnavailablePointerSettings(const PointerSettingsBackend& backend)
{
    std::vector<PointerSetting> missing;
    for (const PointerSetting setting : kPointerSettings) {
        if (!backend.Supports(setting))
            missing.push_back(setting);
    }
    return missing;
}

PointerSettingsValues MapPointerSettings(const SettingsRecord& record)
{
    PointerSettingsValues values;
    // Any code other than 1 turns precision off.
    values.enhancePrecision = record.pointerPrecision == 1;
    // Clamped before the conversion, so that it only gets codes 1 to 11: 0 is treated as 1 and 200
    // as 11.
    values.speed = WindowsPointerSpeed(std::clamp<uint8_t>(record.pointerSpeed, 1, 11));
    // One-screen scrolling wins over the line count, which is then ignored. Otherwise 0 lines
    // become 1 and 120 become 100.
    values.wheelLines = record.scrollOneScreen != 0 ? PointerSettingsBackend::kScrollOneScreen
                                                    : std::clamp<int>(record.wheelLines, 1, 100);
    values.doubleClickMs = DoubleClickTimeMs(std::clamp<uint8_t>(record.doubleClickSpeed, 1, 11));
    return values;
}

void ApplyPointerSettings(const SettingsRecord& record, PointerSettingsBackend& backend)
{
    const PointerSettingsValues values = MapPointerSettings(record);
    // Each result is tested on its own, so a desktop that refuses one setting still gets the
    // others.
    if (!backend.SetPointerPrecision(values.enhancePrecision))
        Trace("SETMOUSE failed.");
    if (!backend.SetPointerSpeed(values.speed))
        Trace("SETMOUSESPEED failed.");
    if (!backend.SetWheelScrollLines(values.wheelLines))
        Trace("SETWHEELSCROLLLINES failed.");
    if (!backend.SetDoubleClickTime(values.doubleClickMs))
        Trace("SPI_SETDOUBLECLICKTIME failed.");
}

}  // namespace brevak
