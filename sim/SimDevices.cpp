/*
 * Translates between virtual devices and their text forms: the names used in options, the list of
 * devices to simulate, the command-failure option and the device-change name. Both option parsers
 * rest on ParseSimDevice, which compares against SimDeviceName, so a name is spelled in one place
 * for reading and writing. Parsers return false with a message in error when the text does not
 * fit.
 */
#include "sim/SimDevices.h"

#include <algorithm>
#include <cctype>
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

// Keeps the order of first mention and drops repeats: "pad,3360,pad" gives the pad, then the 3360.
// An empty entry, as after a trailing comma, matches no device and fails the whole list, leaving
// devices empty.
bool ParseSimulateList(const std::string& list, std::vector<SimDevice>& devices, std::string& error)
{
    devices.clear();
    const std::string text = list.empty() ? kDefaultSimulateList : list;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last entry comma is npos, and the huge length is cut off at the end of the text
        // by substr.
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

bool ParseSimCommandFault(const std::string& text, SimCommandFault& fault, std::string& error)
{
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    // Accepts plain digits only, because std::stol alone would also take signs, leading spaces and
    // trailing text. A bare "0x" keeps its x and fails the digit check.
    const auto number = [](std::string digits, int base, long low, long high, long& out) {
        if (base == 16 && digits.size() > 2 && (digits[1] == 'x' || digits[1] == 'X') &&
            digits[0] == '0')
            digits = digits.substr(2);
        if (digits.empty() || digits.size() > 9)
            return false;
        for (char c : digits)
            if (!std::isxdigit(static_cast<unsigned char>(c)) ||
                (base == 10 && !std::isdigit(static_cast<unsigned char>(c))))
                return false;
        out = std::stol(digits, nullptr, base);
        return out >= low && out <= high;
    };
    SimCommandFault parsed;
    long command = 0, nth = 1;
    // "3360:0x8C:2" has its colons at 4 and 9, giving command 140 and nth 2. Without a second
    // colon the command runs to the end of the text and nth stays 1.
    if (first == std::string::npos || !ParseSimDevice(text.substr(0, first), parsed.device) ||
        !number(text.substr(first + 1, second - first - 1), 16, 0, 0xFF, command) ||
        (second != std::string::npos && !number(text.substr(second + 1), 10, 1, 1000000, nth))) {
        error =
            "--sim-fail takes DEVICE:CMD[:N] (DEVICE 10800, 3360 or pad, CMD a hex byte, "
            "N from 1), not \"" +
            text + "\"";
        return false;
    }
    parsed.command = static_cast<uint8_t>(command);
    parsed.nth = static_cast<int>(nth);
    // Assigned only after every part has passed, so a failed parse leaves the caller's fault
    // unchanged.
    fault = parsed;
    return true;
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
