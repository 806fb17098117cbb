// The HID seam: what device discovery, the protocol and the listeners ask of the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brevak {

// One HID interface (one top-level collection) as enumeration reports it. Report lengths follow
// the Windows convention: the longest report of each kind in bytes plus one byte for the id.
struct HidInterfaceInfo {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t featureReportLength = 0;
    uint16_t inputReportLength = 0;
    uint16_t outputReportLength = 0;
    // The node exists but this user may not open it (no udev rule yet); discovery skips it
    // and remembers it so the user can be told what to install.
    bool permissionDenied = false;
};

enum class HidAccess { ReadWrite, ReadOnly };

enum class HidOpenStatus { Ok, AccessDenied, NotFound, Failed };

enum class HidReadStatus {
    Ok,         // a report was read
    Cancelled,  // CancelRead woke the reader
    Gone,       // the node disappeared (unplugged)
    Error,      // any other failure
};

struct HidReadResult {
    HidReadStatus status = HidReadStatus::Error;
    std::size_t length = 0;  // bytes stored, report id first
};

// An open interface. All calls but CancelRead come from one thread at a time; CancelRead may be
// called from any thread and wakes a blocked ReadInput.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    // data[0] is the report id. Returns false when the transfer failed.
    virtual bool SetFeatureReport(const uint8_t* data, std::size_t length) = 0;
    // data[0] holds the report id on entry; on success the report (id first) fills data.
    // Returns the number of bytes received, or -1.
    virtual int GetFeatureReport(uint8_t* data, std::size_t length) = 0;
    virtual bool WriteOutputReport(const uint8_t* data, std::size_t length) = 0;
    // Blocks until an input report arrives; the report id is always first (0x00 for devices
    // without numbered reports). timeoutMs < 0 waits without limit.
    virtual HidReadResult ReadInputReport(uint8_t* data, std::size_t length, int timeoutMs = -1) = 0;
    // Discards input reports that arrived before now (leftovers of an interrupted read).
    virtual void DropPendingInput() = 0;
    // A cancel that comes while no read is blocked ends the next read, so that a reader can
    // never miss it between taking the handle and starting to read.
    virtual void CancelRead() = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidInterfaceInfo> Enumerate() = 0;
    virtual std::unique_ptr<HidDevice> Open(const std::string& path, HidAccess access,
                                            HidOpenStatus& status) = 0;
};

}  // namespace brevak
