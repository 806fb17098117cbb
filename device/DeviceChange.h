// Device arrival and removal: re-search, then tell the window what changed.
#pragma once

#include <cstdint>
#include <string>

#include "device/DeviceLink.h"
#include "device/DeviceWindow.h"

namespace brevak {

// The device-change handler. `deviceName` carries the ids as "VID_04D9&PID_A11D" (or the
// lower-case form "Vid_04d9&Pid_a11d"); only arrival and removal-complete of a device
// interface (kDeviceTypeInterface) are handled. Must not run while an upload uses the link.
void OnDeviceChange(DeviceLink& link, DeviceWindow& window, uint32_t event, uint32_t deviceType,
                    const std::string& deviceName);

// The name a device-change event carries for a vendor/product pair, "...VID_04D9&PID_A11D...".
std::string DeviceChangeName(uint16_t vendorId, uint16_t productId);

}  // namespace brevak
