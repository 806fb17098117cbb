// The polling rate: reportInterval codes 1, 2, 4, 8 (ms per report) and the dial that picks them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "profile/SettingsRecord.h"

namespace brevak {

inline constexpr std::array<uint8_t, 4> kRateCodes{1, 2, 4, 8};  // 1000, 500, 250, 125 Hz
inline constexpr uint8_t kDefaultRateCode = 2;                   // what a stored 0 stands for

bool IsRateCode(uint8_t code);
// The code in force for a stored value: 0 counts as 2 (500 Hz); other values pass through.
uint8_t EffectiveRateCode(uint8_t stored);
// The rate a stored value stands for, in Hz; nullopt for codes other than 0, 1, 2, 4, 8.
std::optional<int> RateHz(uint8_t stored);
// The code of 125, 250, 500 or 1000 Hz; nullopt for any other rate.
std::optional<uint8_t> RateCodeForHz(int hz);
// Writes 2 over a stored 0, as painting the panel does; true when the record changed.
bool NormalizeRate(SettingsRecord& record);

// The dial of the rate panel (client pixels): centre (121, 66), ring radius 35..64.
inline constexpr int kDialCentreX = 121;
inline constexpr int kDialCentreY = 66;
inline constexpr double kDialInnerRadius = 35.0;
inline constexpr double kDialOuterRadius = 64.0;
// The code a click on the dial picks: upper right 1, lower right 2, lower left 4, upper left 8;
// nullopt off the ring or exactly on an axis through the centre.
std::optional<uint8_t> RateCodeAtDialPoint(int x, int y);

}  // namespace brevak
