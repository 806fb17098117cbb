// Names and layout of the virtual devices: the two mouse variants and the pad.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/SimDevice.h"

namespace brevak {

inline constexpr int kSimDeviceCount = 3;

// The interfaces each virtual device exposes, one node per collection as a real device does.
enum class SimInterface { Command, Listening, Pad, DecoyKeyboard, DecoyMouse };

uint16_t SimProductId(SimDevice device);
// "10800", "3360" or "pad": the wire log's device names and the --simulate list entries.
const char* SimDeviceName(SimDevice device);
bool ParseSimDevice(const std::string& text, SimDevice& device);
// The --simulate list: comma-separated device names, each at most once; an empty text gives
// the default "10800,pad". False (and `error` says which entry) for an unknown name.
inline constexpr const char* kDefaultSimulateList = "10800,pad";
bool ParseSimulateList(const std::string& list, std::vector<SimDevice>& devices,
                       std::string& error);
// The device-change name of a virtual device, "...VID_04D9&PID_A11D...".
std::string SimDeviceChangeName(SimDevice device);

}  // namespace brevak
