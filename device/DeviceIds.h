// USB ids, collection tests and event codes of the mouse variants and the mouse pad.
#pragma once

#include <cstdint>

namespace brevak {

inline constexpr uint16_t kVendorId = 0x04D9;
inline constexpr uint16_t kProduct10800 = 0xA11D;  // standard DPI scale
inline constexpr uint16_t kProduct3360 = 0xA1DC;   // fine DPI scale
inline constexpr uint16_t kProductPad = 0xA1C9;

// Command collection: unnumbered reports, 9-byte feature reports carry the commands.
inline constexpr uint16_t kCommandUsagePage = 0xFF01;
inline constexpr uint16_t kCommandUsage = 0x0001;
// Listening collection: numbered input reports, the DPI-stage report has id 0x04.
inline constexpr uint16_t kListeningUsagePage = 0xFF02;
inline constexpr uint16_t kListeningUsage = 0x0001;
inline constexpr uint16_t kPadUsagePage = 0xFF00;
inline constexpr uint16_t kPadUsage = 0xFF00;
inline constexpr uint16_t kCommandFeatureLength = 9;

enum class MouseVariant { Mouse10800 = 0, Mouse3360 = 1 };
inline constexpr int kVariantCount = 2;

constexpr uint16_t ProductId(MouseVariant v)
{
    return v == MouseVariant::Mouse10800 ? kProduct10800 : kProduct3360;
}

// Device-change notifications, numbered as the system's broadcast that the handler expects.
inline constexpr uint32_t kDeviceArrival = 0x8000;
inline constexpr uint32_t kDeviceRemoveComplete = 0x8004;
inline constexpr uint32_t kDeviceTypeInterface = 5;

// Device-event codes posted to the main window besides the listeners' variant numbers 0 and 1.
inline constexpr int kDeviceEventFound = 14;
inline constexpr int kDeviceEventMissing = 15;

}  // namespace brevak
