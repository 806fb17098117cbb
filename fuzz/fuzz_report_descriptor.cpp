// Feeds arbitrary bytes to the report descriptor parser (a device chooses its descriptor).
#include <cstddef>
#include <cstdint>

#include "platform/ReportDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto parsed = brevak::ParseReportDescriptor(data, size);
    if (parsed) {
        // Every collection needs a collection item and an end item: two bytes at least.
        if (parsed->collections.size() > size / 2)
            __builtin_trap();
    }
    return 0;
}
