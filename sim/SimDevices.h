// Names and layout of the virtual devices: the two mouse variants and the pad.
#pragma once

#include <cstdint>
#include <string>

namespace brevak {

enum class SimDevice { Mouse10800 = 0, Mouse3360 = 1, Pad = 2 };
inline constexpr int kSimDeviceCount = 3;

// The interfaces each virtual device exposes, one node per collection as a real device does.
enum class SimInterface { Command, Listening, Pad, DecoyKeyboard, DecoyMouse };

uint16_t SimProductId(SimDevice device);
// "10800", "3360" or "pad": the wire log's device names and the --simulate list entries.
const char* SimDeviceName(SimDevice device);
bool ParseSimDevice(const std::string& text, SimDevice& device);
// The device-change name of a virtual device, "...VID_04D9&PID_A11D...".
std::string SimDeviceChangeName(SimDevice device);

}  // namespace brevak
