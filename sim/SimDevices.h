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
// One transfer a virtual device leaves unanswered: the `nth` (from 1) transfer that carries
// command byte `command`, a feature report, an announced block or the read of its answer.
struct SimCommandFault {
    SimDevice device = SimDevice::Mouse10800;
    uint8_t command = 0;
    int nth = 1;
};
// "DEVICE:CMD[:N]": a device name, the command byte in hex ("05" or "0x05"), the count (1 when
// left out). False with `error` in words for anything else.
bool ParseSimCommandFault(const std::string& text, SimCommandFault& fault, std::string& error);
// The device-change name of a virtual device, "...VID_04D9&PID_A11D...".
std::string SimDeviceChangeName(SimDevice device);

}  // namespace brevak
