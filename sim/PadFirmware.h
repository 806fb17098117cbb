// Firmware model of the mouse pad: what its collection does with each feature report.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/MouseFirmware.h"

namespace brevak {

// Not thread-safe; the transport serialises calls.
class PadFirmware {
public:
    // A 9-byte feature report from the host (id first): a colour group (0x09..0x0B) or the
    // lighting report (0x08). Returns false when rejected.
    bool SetFeature(const uint8_t* report, std::size_t length);
    // The answer to a get-feature for report code `code`: 9 bytes, id first.
    std::array<uint8_t, 9> Answer(uint8_t code);

    PadMemory& Memory() { return memory_; }
    const PadMemory& Memory() const { return memory_; }

private:
    PadMemory memory_;
};

}  // namespace brevak
