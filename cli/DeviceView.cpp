/*
 * Puts device ids into words for the user and picks, out of an enumeration, the interface that
 * stands for a product.
 */
#include "cli/DeviceView.h"

#include "device/DeviceIds.h"

namespace brevak::cli {

QString Hex4(uint16_t v)
{
    // Zeros fill up to four places: 0x12 gives "0012".
    return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0'));
}

const char* VariantName(uint16_t productId)
{
    switch (productId) {
        case kProduct10800:
            return "10800";
        case kProduct3360:
            return "3360";
        case kProductPad:
            return "pad";
        default:
            return "";
    }
}

// The result points into `all`, so it is valid only while that vector lives unchanged; null when
// nothing openable matches.
const HidInterfaceInfo* InterfaceOf(const std::vector<HidInterfaceInfo>& all, uint16_t productId)
{
    const bool pad = productId == kProductPad;
    for (const HidInterfaceInfo& i : all) {
        if (i.vendorId == kVendorId && i.productId == productId && !i.permissionDenied &&
            i.usagePage == (pad ? kPadUsagePage : kCommandUsagePage) &&
            i.usage == (pad ? kPadUsage : kCommandUsage))
            return &i;
    }
    return nullptr;
}

}  // namespace brevak::cli
