#include "sim/SimDevices.h"

#include <algorithm>
#include <cstdio>

#include "device/DeviceIds.h"

namespace brevak {

uint16_t SimProductId(SimDevice device)
{
    switch (device) {
        case SimDevice::Mouse10800:
            return kProduct10800;
        case SimDevice::Mouse3360:
            return kProduct3360;
        case SimDevice::Pad:
            return kProductPad;
    }
    return 0;
}

const char* SimDeviceName(SimDevice device)
{
    switch (device) {
        case SimDevice::Mouse10800:
            return "10800";
        case SimDevice::Mouse3360:
            return "3360";
        case SimDevice::Pad:
            return "pad";
    }
    return "";
}

bool ParseSimDevice(const std::string& text, SimDevice& device)
{
    for (SimDevice d : {SimDevice::Mouse10800, SimDevice::Mouse3360, SimDevice::Pad}) {
        if (text == SimDeviceName(d)) {
            device = d;
            return true;
        }
    }
    return false;
}

bool ParseSimulateList(const std::string& list, std::vector<SimDevice>& devices, std::string& error)
{
    devices.clear();
    const std::string text = list.empty() ? kDefaultSimulateList : list;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string entry = text.substr(start, comma - start);
        SimDevice device;
        if (!ParseSimDevice(entry, device)) {
            error = "unknown virtual device \"" + entry + "\" (use 10800, 3360 or pad)";
            devices.clear();
            return false;
        }
        if (std::find(devices.begin(), devices.end(), device) == devices.end())
            devices.push_back(device);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

std::string SimDeviceChangeName(SimDevice device)
{
    // Shaped like a system device-interface name so that the same matching applies.
    char name[96];
    std::snprintf(name, sizeof name, "\\\\?\\HID#VID_%04X&PID_%04X#sim#%s", kVendorId,
                  SimProductId(device), SimDeviceName(device));
    return name;
}

}  // namespace brevak
