// Pointer settings on KDE Plasma: double-click time and wheel lines in kdeglobals (announced to
// running programs over the session bus), pointer speed and precision through KWin's input
// devices, or through the X server where KWin has none.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/PointerSettings.h"

typedef struct _GDBusConnection GDBusConnection;

namespace brevak {

class KdePointerBackend final : public PointerSettingsBackend {
public:
    // configDir: the folder of kdeglobals (empty: $XDG_CONFIG_HOME, else ~/.config).
    // busAddress: the session bus to use (empty: this session's). The bus may be missing: the
    // kdeglobals settings still work. makeFallback makes the backend that takes speed and
    // precision when KWin has no input devices on the bus, and is called only then (an X
    // display connection costs a command that only prints); may be empty or make null.
    static std::unique_ptr<KdePointerBackend> Create(
        std::string configDir = {}, const std::string& busAddress = {},
        const std::function<std::unique_ptr<PointerSettingsBackend>()>& makeFallback = {});
    ~KdePointerBackend() override;

    bool SetPointerPrecision(bool enhance) override;
    // 1..20 onto KWin's -1..1 acceleration, as on GNOME.
    bool SetPointerSpeed(int speed) override;
    // One screen per notch has no KDE setting: traces and returns false.
    bool SetWheelScrollLines(int lines) override;
    bool SetDoubleClickTime(int ms) override;
    std::string Name() const override { return "kde"; }
    bool Supports(PointerSetting setting) const override;

    std::string KdeGlobalsPath() const { return configDir_ + "/kdeglobals"; }

private:
    KdePointerBackend(std::string configDir, GDBusConnection* bus, bool kwinDevices,
                      std::unique_ptr<PointerSettingsBackend> fallback);
    // Writes the key into [KDE] under KConfig's lock, then tells running programs.
    bool WriteKdeGlobal(const std::string& key, int value);
    // Object paths of KWin's pointing devices that are not touchpads; nullopt when KWin
    // cannot be asked.
    bool PointerDevices(std::vector<std::string>& paths) const;
    bool SetDeviceProperty(const std::string& path, const char* property, void* value) const;
    bool DeviceFlag(const std::string& path, const char* property) const;

    std::string configDir_;
    GDBusConnection* bus_;  // null without a session bus
    bool kwinDevices_;
    std::unique_ptr<PointerSettingsBackend> fallback_;
};

}  // namespace brevak
