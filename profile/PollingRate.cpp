/*
 * Translates between stored rate codes, rates in Hz and clicks on the dial. A stored 0 is read as
 * the default code, and only NormalizeRate writes that default back into a record.
 */
#include "profile/PollingRate.h"

#include <algorithm>
#include <cmath>

#include "profile/Conversions.h"

namespace brevak {

bool IsRateCode(uint8_t code)
{
    return std::find(kRateCodes.begin(), kRateCodes.end(), code) != kRateCodes.end();
}

uint8_t EffectiveRateCode(uint8_t stored)
{
    return stored == 0 ? kDefaultRateCode : stored;
}

std::optional<int> RateHz(uint8_t stored)
{
    if (!IsRateCode(EffectiveRateCode(stored))) {
        return std::nullopt;
    }
    return PollingHz(stored);
}

std::optional<uint8_t> RateCodeForHz(int hz)
{
    for (uint8_t code : kRateCodes) {
        if (PollingHz(code) == hz) {
            return code;
        }
    }
    return std::nullopt;
}

bool NormalizeRate(SettingsRecord& record)
{
    if (record.reportInterval != 0) {
        return false;
    }
    record.reportInterval = kDefaultRateCode;
    return true;
}

std::optional<uint8_t> RateCodeAtDialPoint(int x, int y)
{
    const int dx = x - kDialCentreX;
    const int dy = y - kDialCentreY;
    const double r = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    // Both ring edges count as hits, and points on an axis belong to no quarter. A click at (150,
    // 90) gives dx 29, dy 24 and r about 37.6, so it lies on the ring at the lower right and picks
    // code 2.
    if (r > kDialOuterRadius || r < kDialInnerRadius || dx == 0 || dy == 0) {
        return std::nullopt;
    }
    // Screen y grows downwards: dy < 0 is the upper half.
    if (dy < 0) {
        return dx > 0 ? uint8_t{1} : uint8_t{8};
    }
    return dx > 0 ? uint8_t{2} : uint8_t{4};
}

}  // namespace brevak
