/*
 * Judges the firmware version of one connected mouse against its variant's limit, unless the
 * programmer window is open; with no mouse connected it passes.
 */
#include "device/FirmwareGate.h"

namespace brevak {

bool FirmwareTooOld(MouseVariant variant, uint16_t version)
{
    const uint16_t newestTooOld =
        variant == MouseVariant::Mouse3360 ? kNewestTooOld3360 : kNewestTooOld10800;
    // The limit itself is still too old: for the 3360 variant 0x0106 is refused and 0x0107 passes.
    // Version 0, the value before a search has stored one, passes.
    return version >= 1 && version <= newestTooOld;
}

FirmwareVerdict CheckFirmware(const DeviceLink& link,
                              const std::function<bool()>& programmerWindowExists)
{
    if (programmerWindowExists && programmerWindowExists())
        return FirmwareVerdict::ProgrammerRunning;
    for (MouseVariant v : {MouseVariant::Mouse3360, MouseVariant::Mouse10800}) {
        // The 3360 variant decides whenever it is connected, even if the 10800 one is too.
        if (link.IsConnected(v))
            return FirmwareTooOld(v, link.FirmwareVersion(v)) ? FirmwareVerdict::TooOld
                                                              : FirmwareVerdict::Pass;
    }
    return FirmwareVerdict::Pass;
}

}  // namespace brevak
