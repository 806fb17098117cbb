// Button functions as the mouse takes them: four-byte button codes and the 64-byte button block.
#pragma once

#include <array>
#include <cstdint>

#include "profile/SettingsRecord.h"

namespace brevak {

using ButtonCodeBytes = std::array<uint8_t, 4>;  // wire order b0..b3, b3 is the kind
inline constexpr std::size_t kButtonCount = 7;
inline constexpr std::size_t kButtonTableSize = 128;  // 32 slots in the device image
inline constexpr std::size_t kButtonBlockSize = 64;   // slots 0..15, the part that is sent

// Button kinds (b3).
inline constexpr uint8_t kKindKeyboard = 0x01;
inline constexpr uint8_t kKindMouse = 0x02;
inline constexpr uint8_t kKindConsumer = 0x04;
inline constexpr uint8_t kKindDpi = 0x08;
inline constexpr uint8_t kKindMacro = 0x0A;

// The code of button 0..6 from its type and the parameter that type reads; unknown types and
// indexes give all zeros (no function).
ButtonCodeBytes ButtonCode(const SettingsRecord& record, std::size_t button);

// Clears the 32 slots at `table` (128 bytes) and fills slots 0..15: buttons 0..6 with buttons
// 3 and 4 exchanged, then the constant slots 7, 8, 14 and 15.
void BuildButtonBlock(const SettingsRecord& record, uint8_t* table);

}  // namespace brevak
