// Pointer settings through the X server's core pointer control, where X is all there is.
#pragma once

#include <memory>

#include "device/PointerSettings.h"

typedef struct _XDisplay Display;

namespace brevak {

// The core pointer control has one acceleration factor and a threshold: speed sets the factor
// (speed / 10), precision the threshold (4 pixels when on; 1 when off, so that every motion is
// scaled by the same factor). Wheel lines and double-click time are the toolkits' business.
class X11PointerBackend final : public PointerSettingsBackend {
public:
    // nullptr when the display cannot be opened; displayName null means $DISPLAY.
    static std::unique_ptr<X11PointerBackend> Create(const char* displayName = nullptr);
    ~X11PointerBackend() override;

    bool SetPointerPrecision(bool enhance) override;
    bool SetPointerSpeed(int speed) override;
    bool SetWheelScrollLines(int lines) override;
    bool SetDoubleClickTime(int ms) override;
    std::string Name() const override { return "x11"; }
    bool Supports(PointerSetting setting) const override
    {
        return setting == PointerSetting::Speed || setting == PointerSetting::Precision;
    }

private:
    explicit X11PointerBackend(Display* display);
    Display* display_;
};

// A desktop without these settings: every call traces that it was not set.
class NoPointerBackend final : public PointerSettingsBackend {
public:
    bool SetPointerPrecision(bool enhance) override;
    bool SetPointerSpeed(int speed) override;
    bool SetWheelScrollLines(int lines) override;
    bool SetDoubleClickTime(int ms) override;
    std::string Name() const override { return "none"; }
    bool Supports(PointerSetting) const override { return false; }
};

}  // namespace brevak
