/*
 * Keeps the pad's colours and lighting as last written, and answers a read with the requested code
 * followed by zeros.
 */
#include "sim/PadFirmware.h"

#include <algorithm>

namespace brevak {

bool PadFirmware::SetFeature(const uint8_t* report, std::size_t length)
{
    if (length < 9 || report[0] != 0x00)
        return false;
    const uint8_t code = report[1];
    // Six bytes per group: 0x0A fills colors[6..11], and 0x0B ends at 17, the array's last index.
    if (code >= 0x09 && code <= 0x0B)
        std::copy(report + 2, report + 8, memory_.colors.begin() + 6 * (code - 0x09));
    else if (code == 0x08)
        std::copy(report + 2, report + 9, memory_.lighting.begin());
    else
        return false;
    ++memory_.reports;
    return true;
}

std::array<uint8_t, 9> PadFirmware::Answer(uint8_t code)
{
    ++memory_.readBacks;
    std::array<uint8_t, 9> answer{};
    answer[1] = code;
    return answer;
}

}  // namespace brevak
