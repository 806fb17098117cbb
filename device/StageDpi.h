// The DPI text of a stage that the mouse announced, from the applied copy.
#pragma once

#include <string>

#include "device/DeviceIds.h"
#include "profile/SettingsRecord.h"

namespace brevak {

// Decimal DPI of `stage` (0..7) on the variant's scale; empty above the standard scale's
// code 180 or for a stage outside 0..7.
std::string FormatStageDpi(MouseVariant variant, int stage, const SettingsRecord& applied);

}  // namespace brevak
