// Hidraw arrival and removal from the udev daemon, with the device ids put into a name in the
// form "VID_04D9&PID_A11D" so that every backend matches names the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct udev;
struct udev_monitor;

namespace brevak {

struct UdevEvent {
    bool arrived = false;  // "add"; false for "remove"
    std::string name;
};

// The event's device name from its DEVPATH, whose HID device folder reads
// "0003:04D9:A11D.0007": "HID\VID_04D9&PID_A11D\hidraw3". nullopt when the path holds no
// such folder. The ids come from the event itself: at removal the parent device is gone.
std::optional<std::string> DeviceNameFromDevpath(std::string_view devpath);

// The event that udev's action and devpath stand for; nullopt for actions other than add and
// remove and for devices that are not HID devices.
std::optional<UdevEvent> UdevEventFrom(const char* action, const char* devpath);

// Not thread-safe; used from the UI thread.
class UdevMonitor {
public:
    // controlFile: the file whose presence says the udev daemon runs.
    explicit UdevMonitor(std::string controlFile = "/run/udev/control")
        : controlFile_(std::move(controlFile))
    {
    }
    ~UdevMonitor();
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    // Starts listening (source "udev", subsystem "hidraw"). False when there is no udev daemon
    // (containers, CI); UnavailableReason() then says why. The program still works with the
    // devices present at start.
    bool Start();
    const std::string& UnavailableReason() const { return reason_; }
    // Readable when an event is waiting; -1 before a successful Start.
    int Fd() const;
    // The next waiting event; nullopt when none is waiting or it is neither add nor remove of
    // a HID device.
    std::optional<UdevEvent> Receive();

private:
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::string controlFile_;
    std::string reason_;
};

}  // namespace brevak
