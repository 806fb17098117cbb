/*
 * Walks a HID report descriptor item by item and adds up report bits to find the report lengths of
 * its top-level collections. Global items set state that lasts until changed or popped, local
 * items describe the next main item, and main items open and close collections or add fields.
 * Fields in nested collections count towards the outermost one, which is emitted when depth
 * returns to zero. The remaining size is checked before an item's data is read.
 */
#include "platform/ReportDescriptor.h"

#include <algorithm>
#include <array>
#include <map>

namespace brevak {
namespace {

enum ItemType : uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };

enum MainTag : uint8_t {
    kInput = 0x8,
    kOutput = 0x9,
    kCollection = 0xA,
    kFeature = 0xB,
    kEndCollection = 0xC,
};

enum GlobalTag : uint8_t {
    kUsagePage = 0x0,
    kReportSize = 0x7,
    kReportId = 0x8,
    kReportCount = 0x9,
    kPush = 0xA,
    kPop = 0xB,
};

enum LocalTag : uint8_t { kUsage = 0x0, kUsageMinimum = 0x1 };

constexpr uint8_t kLongItemPrefix = 0xFE;
// Real descriptors nest a handful of levels; the kernel keeps 4 pushed states.
constexpr int kMaxCollectionDepth = 32;
constexpr std::size_t kMaxPushDepth = 8;
// Any report this long is already far beyond the 16-bit length; saturating here keeps the sums
// of hostile sizes from overflowing.
constexpr uint64_t kBitCap = uint64_t{1} << 40;

struct GlobalState {
    uint16_t usagePage = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

struct LocalState {
    bool hasUsage = false;
    bool hasPage = false;  // a 4-byte usage carries its own page
    uint16_t page = 0;
    uint16_t usage = 0;
};

enum ReportKind { kInputKind, kOutputKind, kFeatureKind, kKindCount };

// The top-level collection being read. Bits are kept per kind and report id because one report's
// fields may be spread over several main items.
struct OpenCollection {
    HidCollectionInfo info;
    std::array<std::map<uint8_t, uint64_t>, kKindCount> bits;  // per report id
};

// Rounds each report up to whole bytes and adds one for the id: reports of 20 and 64 bits take 3
// and 8 bytes, so the result is 9. No reports, or only empty ones, give 0.
uint16_t LengthOf(const std::map<uint8_t, uint64_t>& reports)
{
    uint64_t longest = 0;
    for (const auto& [id, bits] : reports) longest = std::max(longest, (bits + 7) / 8);
    if (longest == 0)
        return 0;
    return static_cast<uint16_t>(std::min<uint64_t>(longest + 1, 0xFFFF));
}

}  // namespace

std::optional<ParsedReportDescriptor> ParseReportDescriptor(const uint8_t* data, std::size_t size)
{
    ParsedReportDescriptor result;
    GlobalState global;
    std::vector<GlobalState> pushed;
    LocalState local;
    OpenCollection current;
    int depth = 0;

    std::size_t pos = 0;
    while (pos < size) {
        const uint8_t prefix = data[pos++];
        if (prefix == kLongItemPrefix) {
            // Long items carry no meaning for any defined tag: skip them whole.
            if (size - pos < 2)
                return std::nullopt;
            // The first byte after the prefix is the data length; the second, the long item's tag,
            // is skipped unread.
            const std::size_t length = data[pos];
            pos += 2;
            if (size - pos < length)
                return std::nullopt;
            pos += length;
            continue;
        }
        // The low two bits code a data size of 0, 1, 2 or 4 bytes, so 3 stands for 4.
        std::size_t length = prefix & 0x3;
        if (length == 3)
            length = 4;
        if (size - pos < length)
            return std::nullopt;
        uint32_t value = 0;
        // Data is little-endian: in the item 06 00 FF the two data bytes make 0xFF00, and the
        // prefix splits into type 1 and tag 0, a usage page.
        for (std::size_t i = 0; i < length; ++i) value |= uint32_t{data[pos + i]} << (8 * i);
        pos += length;

        const uint8_t type = (prefix >> 2) & 0x3;
        const uint8_t tag = prefix >> 4;
        if (type == kMain) {
            switch (tag) {
                case kCollection:
                    if (depth == 0) {
                        // The fresh record also clears the bit counts, so a report id used again
                        // in a later top-level collection starts from zero.
                        current = OpenCollection{};
                        current.info.usagePage = local.hasPage ? local.page : global.usagePage;
                        current.info.usage = local.usage;
                    }
                    if (++depth > kMaxCollectionDepth)
                        return std::nullopt;
                    break;
                case kEndCollection:
                    if (depth == 0)
                        return std::nullopt;
                    if (--depth == 0) {
                        // The lengths wait for the outermost close, since more fields may follow
                        // an inner collection.
                        current.info.inputReportLength = LengthOf(current.bits[kInputKind]);
                        current.info.outputReportLength = LengthOf(current.bits[kOutputKind]);
                        current.info.featureReportLength = LengthOf(current.bits[kFeatureKind]);
                        result.collections.push_back(current.info);
                    }
                    break;
                case kInput:
                case kOutput:
                case kFeature: {
                    // Fields outside every collection belong to no collection a caller can open.
                    if (depth == 0)
                        break;
                    const ReportKind kind = tag == kInput    ? kInputKind
                                            : tag == kOutput ? kOutputKind
                                                             : kFeatureKind;
                    uint64_t& bits = current.bits[kind][global.reportId];
                    // Widened first, because a 32-bit product could wrap. Size 8 with count 64
                    // adds 512 bits, which alone gives a length of 65.
                    const uint64_t field = uint64_t{global.reportSize} * global.reportCount;
                    bits = std::min(kBitCap, bits + std::min(kBitCap, field));
                    break;
                }
                default:
                    break;
            }
            // Local state ends at any main item, even an ignored one; otherwise a field's usage
            // would name the next collection.
            local = LocalState{};
        } else if (type == kGlobal) {
            switch (tag) {
                case kUsagePage:
                    global.usagePage = static_cast<uint16_t>(value);
                    break;
                case kReportSize:
                    global.reportSize = value;
                    break;
                case kReportId:
                    // Id 0 is reserved for devices that do not number their reports.
                    if (value == 0 || value > 0xFF)
                        return std::nullopt;
                    global.reportId = static_cast<uint8_t>(value);
                    result.numberedReports = true;
                    break;
                case kReportCount:
                    global.reportCount = value;
                    break;
                case kPush:
                    if (pushed.size() == kMaxPushDepth)
                        return std::nullopt;
                    pushed.push_back(global);
                    break;
                case kPop:
                    if (pushed.empty())
                        return std::nullopt;
                    global = pushed.back();
                    pushed.pop_back();
                    break;
                default:
                    break;
            }
        } else if (type == kLocal) {
            // A collection is named by its first usage (or the start of a usage range).
            if ((tag == kUsage || tag == kUsageMinimum) && !local.hasUsage) {
                local.hasUsage = true;
                // Four data bytes hold the page in the high half: 0x00010002 is page 1, usage 2.
                local.usage = static_cast<uint16_t>(value);
                if (length == 4) {
                    local.hasPage = true;
                    local.page = static_cast<uint16_t>(value >> 16);
                }
            }
        }
    }
    // Data that ends inside an open collection is rejected as a whole, even if earlier collections
    // were complete.
    if (depth != 0)
        return std::nullopt;
    return result;
}

}  // namespace brevak
