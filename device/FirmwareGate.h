// The firmware version gate: refuses a mouse whose firmware is too old.
#pragma once

#include <cstdint>
#include <functional>

#include "device/DeviceLink.h"

namespace brevak {

inline constexpr uint16_t kNewestTooOld10800 = 0x0301;  // versions 1..0x0301 are too old
inline constexpr uint16_t kNewestTooOld3360 = 0x0106;   // versions 1..0x0106 are too old
inline constexpr const char* kProgrammerWindowTitle = "Programmer V1.0.0";
inline constexpr const char* kFirmwareGateCaption = "Brevak-10800dpi";
// Two lines: the firmware is too old, update it and reopen; "Yes" updates, "No" quits.
inline constexpr const char* kFirmwareGateText =
    "鼠标固件版本过低，请更新固件后重新打开驱动继续使用。\n\"是\"更新固件，\"否\"退出程序。";

enum class FirmwareVerdict {
    Pass,               // nothing to do
    ProgrammerRunning,  // the firmware programmer is open: leave it alone
    TooOld,             // ask, start the updater unless the answer is No, then quit
};

// The 3360 variant is judged when connected, else the 10800 variant; version 0 passes.
bool FirmwareTooOld(MouseVariant variant, uint16_t version);
// `programmerWindowExists` asks the desktop for a top-level window titled
// kProgrammerWindowTitle; it is called first and may be empty (no window list).
FirmwareVerdict CheckFirmware(const DeviceLink& link,
                              const std::function<bool()>& programmerWindowExists);

}  // namespace brevak
