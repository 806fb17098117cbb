/*
 * Turns udev's hidraw events into arrival and removal records named by vendor and product id. The
 * owner calls Start, waits until Fd is readable, then calls Receive, which takes one event and
 * passes its action and devpath through UdevEventFrom and DeviceNameFromDevpath. Those two work on
 * plain strings and need no running udev. A non-null monitor_ is what marks the monitor as
 * started.
 */
#include "platform/hid/UdevMonitor.h"

#include <libudev.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/Trace.h"

namespace brevak {
namespace {

bool IsHex(std::string_view text)
{
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return !text.empty();
}

// "0003:04D9:A11D.0007": bus, vendor, product (4 hex digits each), a dot, an instance number.
bool IsHidDeviceFolder(std::string_view part)
{
    // The size test comes first: it keeps the fixed positions in range and ensures at least one
    // digit after the dot.
    return part.size() > 15 && part[4] == ':' && part[9] == ':' && part[14] == '.' &&
           IsHex(part.substr(0, 4)) && IsHex(part.substr(5, 4)) && IsHex(part.substr(10, 4)) &&
           IsHex(part.substr(15));
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<std::string> DeviceNameFromDevpath(std::string_view devpath)
{
    std::optional<std::string_view> hidFolder;
    std::string_view node;
    std::size_t start = 0;
    // The test is <= so that the end of the path closes the last part; start then becomes size + 1
    // and the loop stops. The last matching folder wins, so of nested HID folders the one nearest
    // the node gives the ids.
    while (start <= devpath.size()) {
        std::size_t end = devpath.find('/', start);
        if (end == std::string_view::npos)
            end = devpath.size();
        const std::string_view part = devpath.substr(start, end - start);
        if (IsHidDeviceFolder(part))
            hidFolder = part;
        node = part;
        start = end + 1;
    }
    if (!hidFolder)
        return std::nullopt;
    std::string name =
        "HID\\VID_" + Upper(hidFolder->substr(5, 4)) + "&PID_" + Upper(hidFolder->substr(10, 4));
    // No suffix is added when the path ends in a slash or the event is for the HID folder itself.
    if (!node.empty() && node != *hidFolder)
        name += "\\" + std::string(node);
    return name;
}

std::optional<UdevEvent> UdevEventFrom(const char* action, const char* devpath)
{
    const bool add = action && std::strcmp(action, "add") == 0;
    const bool remove = action && std::strcmp(action, "remove") == 0;
    if (!(add || remove) || !devpath)
        return std::nullopt;
    auto name = DeviceNameFromDevpath(devpath);
    if (!name)
        return std::nullopt;
    return UdevEvent{add, std::move(*name)};
}

UdevMonitor::~UdevMonitor()
{
    // The monitor was made from the udev context, so it is released first.
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
}

bool UdevMonitor::Start()
{
    if (monitor_)
        return true;
    // Without the daemon nothing is ever sent on the "udev" source; libudev itself looks for
    // this file to tell whether udev runs.
    if (::access(controlFile_.c_str(), F_OK) != 0) {
        reason_ = "no udev daemon is running; devices plugged in later are not seen";
        return false;
    }
    udev_ = udev_new();
    if (!udev_) {
        reason_ = "libudev could not start";
        return false;
    }
    // The "udev" source delivers events after the daemon has handled its rules, so a new node's
    // permissions are normally set by then. The filter has to be added before receiving is
    // enabled.
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_ ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        reason_ = "cannot listen to udev events";
        if (monitor_)
            udev_monitor_unref(monitor_);
        // Fd and Receive test this pointer, so it must not keep pointing at the released monitor.
        monitor_ = nullptr;
        return false;
    }
    reason_.clear();
    return true;
}

int UdevMonitor::Fd() const
{
    return monitor_ ? udev_monitor_get_fd(monitor_) : -1;
}

std::optional<UdevEvent> UdevMonitor::Receive()
{
    if (!monitor_)
        return std::nullopt;
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (!device)
        return std::nullopt;
    const char* action = udev_device_get_action(device);
    std::optional<UdevEvent> event = UdevEventFrom(action, udev_device_get_devpath(device));
    if (event)
        Trace("udev %s %s", action, event->name.c_str());
    // The action and devpath strings belong to the device, so the trace and the name's
    // construction come before this release.
    udev_device_unref(device);
    return event;
}

}  // namespace brevak
