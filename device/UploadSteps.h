// The steps of an upload as the device memory sees them: what each step carries, derived from
// the record alone, so that an Apply can leave out a step whose content a device already holds.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "profile/SettingsRecord.h"

namespace brevak {

// The devices an upload writes, each with its own memory.
enum class UploadDevice { Mouse10800 = 0, Mouse3360 = 1, Pad = 2 };
inline constexpr int kUploadDeviceCount = 3;

// Mouse steps in upload order. A step's read (0x81, 0x87, 0x8C) belongs to it and runs only
// when its write does.
inline constexpr std::size_t kStepPollingRate = 0;  // 0x81 read, 0x01
inline constexpr std::size_t kStepSensitivity = 1;  // 0x0B
inline constexpr std::size_t kStepStageColors = 2;  // 0x0A and its block
inline constexpr std::size_t kStepStages = 3;       // 0x87 read, 0x08, 0x07
inline constexpr std::size_t kStepButtons = 4;      // 0x03 and its block
inline constexpr std::size_t kStepFirstMacro = 5;   // 0x05 and three blocks per slot
// 0x8C read and 0x0C with their blocks, then 0x06: the effect goes last so that it takes the
// block just written, as in a whole upload.
inline constexpr std::size_t kStepLighting = kStepFirstMacro + kMacroSlotCount;
inline constexpr std::size_t kMouseStepCount = kStepLighting + 1;
// The pad's three colour reports and its lighting report go as one step, as the lighting
// report carries a colour too.
inline constexpr std::size_t kPadStepCount = 1;

using StepContent = std::vector<uint8_t>;
using StepContents = std::vector<StepContent>;
using StepSet = std::bitset<kMouseStepCount>;  // the pad uses bit 0

// What each mouse step carries for `record` with the DPI row in use (`use10800Codes`), without
// the bytes that the step's read brings back from the mouse.
StepContents MouseStepContents(const SettingsRecord& record, bool use10800Codes);
StepContents PadStepContents(const SettingsRecord& record);

}  // namespace brevak
