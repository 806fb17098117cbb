// Pointer settings through GSettings (org.gnome.desktop.peripherals.mouse).
#pragma once

#include <memory>

#include "device/PointerSettings.h"

typedef struct _GSettings GSettings;

namespace brevak {

class GSettingsPointerBackend final : public PointerSettingsBackend {
public:
    // nullptr when the schema is not installed.
    static std::unique_ptr<GSettingsPointerBackend> Create();
    ~GSettingsPointerBackend() override;

    bool SetPointerPrecision(bool enhance) override;
    // 1..20 onto GNOME's -1..1, 10 -> 0.
    bool SetPointerSpeed(int speed) override;
    // GNOME has no lines-per-notch setting: traces and returns false.
    bool SetWheelScrollLines(int lines) override;
    bool SetDoubleClickTime(int ms) override;
    std::string Name() const override { return "gnome"; }
    // Speed and precision; the double-click time where a schema has it; no wheel settings.
    bool Supports(PointerSetting setting) const override;

    // The GNOME speed for a 1..20 speed; public for the tests.
    static double GnomeSpeed(int speed);

private:
    GSettingsPointerBackend(GSettings* mouse, GSettings* doubleClick);
    GSettings* mouse_;
    GSettings* doubleClick_;  // may be null when no schema has the key
};

}  // namespace brevak
