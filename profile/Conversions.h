// How stored record values are shown or sent: the conversions every reader of the record uses.
#pragma once

#include <cstdint>

namespace brevak {

// Standard scale: code c means 50 x c DPI up to 144, then 100 x (c - 72).
constexpr int StandardDpi(uint8_t code)
{
    return code <= 144 ? 50 * code : 100 * code - 7200;
}
// Fine scale: code c means 100 x c DPI.
constexpr int FineDpi(uint8_t code)
{
    return 100 * code;
}
// reportInterval is milliseconds per report; 0 is shown as 2 (500 Hz).
constexpr int PollingHz(uint8_t reportInterval)
{
    return 1000 / (reportInterval == 0 ? 2 : reportInterval);
}
// The desktop pointer-speed scale of 1..20 from the stored step 1..11.
constexpr int WindowsPointerSpeed(uint8_t step)
{
    return step == 1 ? 1 : 2 * step - 2;
}
constexpr int DoubleClickTimeMs(uint8_t step)
{
    return 970 - 70 * step;
}
// The value the sensitivity command carries for a stored step 1..11.
constexpr int SensitivityCommandValue(uint8_t step)
{
    return 20 * step;
}

}  // namespace brevak
