// The profile's desktop pointer settings: the record's codes mapped to desktop values and
// pushed through a backend, four settings each set on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "profile/SettingsRecord.h"

namespace brevak {

// The settings a desktop may or may not take; one-screen scrolling is separate from the line
// count because some desktops have one and not the other.
enum class PointerSetting { Speed, Precision, DoubleClick, WheelLines, OneScreen };
inline constexpr PointerSetting kPointerSettings[] = {
    PointerSetting::Speed, PointerSetting::Precision, PointerSetting::DoubleClick,
    PointerSetting::WheelLines, PointerSetting::OneScreen};

// "speed", "precision", "doubleClick", "wheelLines", "oneScreen" (the CLI's words).
std::string_view PointerSettingName(PointerSetting setting);

// The desktop's pointer settings. Each setter returns false when the desktop refused the value
// or has no such setting (the backend traces which). Called from the UI thread.
class PointerSettingsBackend {
public:
    virtual ~PointerSettingsBackend() = default;
    // "Enhance pointer precision": adaptive acceleration on, or a flat profile.
    virtual bool SetPointerPrecision(bool enhance) = 0;
    // speed on the 1..20 scale, 10 being the desktop's neutral speed.
    virtual bool SetPointerSpeed(int speed) = 0;
    // Lines per wheel notch; kScrollOneScreen for one screen per notch.
    virtual bool SetWheelScrollLines(int lines) = 0;
    virtual bool SetDoubleClickTime(int ms) = 0;
    // For trace lines and the CLI ("gnome", "kde", "x11", "none").
    virtual std::string Name() const = 0;
    // Whether this desktop takes the setting at all; what it does not take is still stored in
    // the profile, and the panels say so. Answers from what was found when the backend started.
    virtual bool Supports(PointerSetting) const { return true; }

    static constexpr int kScrollOneScreen = -1;
};

struct PointerSettingsValues {
    bool enhancePrecision = false;
    int speed = 10;           // 1..20
    int wheelLines = 3;       // 1..100, or PointerSettingsBackend::kScrollOneScreen
    int doubleClickMs = 550;  // 200..900
};

// Codes outside their documented ranges (a damaged record file) are clamped into them, so the
// desktop never receives a negative time or speed.
PointerSettingsValues MapPointerSettings(const SettingsRecord& record);

// The settings the backend cannot take, in kPointerSettings order.
std::vector<PointerSetting> UnavailablePointerSettings(const PointerSettingsBackend& backend);

// Makes the four calls in the documented order (precision, speed, wheel, double-click); a
// failure is traced and the next call is still made.
void ApplyPointerSettings(const SettingsRecord& record, PointerSettingsBackend& backend);

}  // namespace brevak
