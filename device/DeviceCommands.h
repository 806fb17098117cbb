// The mouse's command packets and the pad's reports: pure encoding, no I/O.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "profile/SettingsRecord.h"

namespace brevak {

using Packet = std::array<uint8_t, 8>;     // command code, 6 parameters, checksum
using PadParams = std::array<uint8_t, 7>;  // pad report bytes 2..8
inline constexpr std::size_t kBlockSize = 64;
inline constexpr std::size_t kMacroWriteSize = 192;  // a slot and the first 62 bytes of the next
inline constexpr std::size_t kLightingCopySize = 24;

// Mouse command codes (host to mouse, feature reports on the command collection).
inline constexpr uint8_t kCmdSetPollingRate = 0x01;    // b1 rate code, b2..b4 group bytes back
inline constexpr uint8_t kCmdWriteButtons = 0x03;      // 1 block: button block
inline constexpr uint8_t kCmdWriteMacro = 0x05;        // b2 slot, 3 blocks
inline constexpr uint8_t kCmdSetLighting = 0x06;       // b1..b4 effect
inline constexpr uint8_t kCmdSetStages1to4 = 0x07;     // b1 current, b2 0x80|mask, b3..b6 codes-1
inline constexpr uint8_t kCmdSetStages5to7 = 0x08;     // b1..b3 codes-1
inline constexpr uint8_t kCmdWriteStageColors = 0x0A;  // 1 block: 7 x RGB
inline constexpr uint8_t kCmdSetSensitivity = 0x0B;    // b1 X x 20, b2 Y x 20
inline constexpr uint8_t kCmdWriteLightBlock = 0x0C;   // 1 block: lighting block
inline constexpr uint8_t kCmdReadPollingRate = 0x81;   // answer b1 rate code, b2..b4 group
inline constexpr uint8_t kCmdReadStage = 0x87;         // answer b1 current stage
inline constexpr uint8_t kCmdReadLightBlock = 0x8C;    // 1 block read
// Pad report codes (host to pad, feature reports without checksum).
inline constexpr uint8_t kPadColors12 = 0x09;
inline constexpr uint8_t kPadColors34 = 0x0A;
inline constexpr uint8_t kPadColors56 = 0x0B;
inline constexpr uint8_t kPadLighting = 0x08;
inline constexpr uint8_t kPadReadBack = 0x88;  // get-feature after kPadLighting, answer ignored

// 0xFF minus the low byte of the sum of bytes 0..6.
uint8_t Checksum(const Packet& packet);
void SetChecksum(Packet& packet);
bool ChecksumOk(const Packet& packet);
// Blocks that carry `length` bytes: length / 64 rounded up.
std::size_t BlockCount(std::size_t length);

// Packets as sent (checksum included). `group` is the polling-rate group as read with 0x81
// (image bytes 4, 6, 7, 8); `currentStage` the answer of 0x87.
Packet QueryPacket(uint8_t code);  // 0x81, 0x87
Packet PollingRatePacket(const SettingsRecord& r, const std::array<uint8_t, 3>& groupRest);
Packet SensitivityPacket(const SettingsRecord& r);
Packet Stages5to7Packet(const SettingsRecord& r, bool use10800Codes);
Packet Stages1to4Packet(const SettingsRecord& r, bool use10800Codes, uint8_t currentStage);
Packet LightingPacket(const SettingsRecord& r);
Packet BlockPacket(uint8_t code, uint8_t blocks, uint8_t slot = 0);

// Block contents.
std::array<uint8_t, kBlockSize> StageColorBlock(const SettingsRecord& r);
// The 192 bytes of macro slot `slot` from the image's macro area; bytes past the image are 0.
std::array<uint8_t, kMacroWriteSize> MacroWrite(const DeviceImage& image, std::size_t slot);
// The selected mouse lighting colour: the 3 record bytes at 88 + 3 x lightColorIndex (any index
// stays inside the record).
std::array<uint8_t, 3> SelectedLightColor(const SettingsRecord& r);

// Pad report parameters (report bytes 2..8).
PadParams PadColorParams(const SettingsRecord& r, int pair);  // pair 0, 1, 2: 0x09, 0x0A, 0x0B
PadParams PadLightingParams(const SettingsRecord& r);

}  // namespace brevak
