// Reads a HID report descriptor into its top-level collections, with the report lengths that
// the Windows HID library would report for each. Pure: no OS call, fed untrusted bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace brevak {

// One top-level collection. A length is 0 when the collection has no report of that kind,
// else the longest report of that kind in bytes plus one byte for the report id (also when
// the device does not number its reports).
struct HidCollectionInfo {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t featureReportLength = 0;
    uint16_t inputReportLength = 0;
    uint16_t outputReportLength = 0;
};

struct ParsedReportDescriptor {
    std::vector<HidCollectionInfo> collections;
    // Some report carries a report id; the device then sends the id as the first byte.
    bool numberedReports = false;
};

// Returns nullopt for a malformed descriptor: an item cut short, unbalanced collections, an
// unbalanced push/pop or nesting deeper than any real device uses.
std::optional<ParsedReportDescriptor> ParseReportDescriptor(const uint8_t* data, std::size_t size);

}  // namespace brevak
