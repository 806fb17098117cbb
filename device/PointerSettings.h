// The profile's desktop pointer settings: the record's codes mapped to desktop values and
// pushed through a backend, four settings each set on its own.
#pragma once

#include <string>

#include "profile/SettingsRecord.h"

namespace brevak {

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
    // For trace lines and the CLI ("gsettings", "x11", "none").
    virtual std::string Name() const = 0;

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

// Makes the four calls in the documented order (precision, speed, wheel, double-click); a
// failure is traced and the next call is still made.
void ApplyPointerSettings(const SettingsRecord& record, PointerSettingsBackend& backend);

}  // namespace brevak
