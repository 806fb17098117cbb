/*
 * Tells whether a window gave any usable name, and bounds and cleans a name before it is kept.
 */
#include "platform/ActiveApplication.h"

#include <algorithm>

namespace brevak {

bool ActiveApplication::Empty() const
{
    return std::all_of(names.begin(), names.end(), [](const std::string& n) {
        return n.find_first_not_of(" \t\r\n") == std::string::npos;
    });
}

std::string CleanReportedName(std::string_view name)
{
    constexpr std::size_t kMax = 255;
    if (name.size() > kMax) {
        // A three-byte character at bytes 254 to 256 has a continuation byte at 255, so the cut
        // moves back to 254 and drops it whole.
        std::size_t cut = kMax;
        // Back to the first byte of a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name = name.substr(0, cut);
    }
    std::string out(name);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            c = '?';
    }
    return out;
}

}  // namespace brevak
