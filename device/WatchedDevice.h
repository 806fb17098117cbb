// A HID device that notes the first transfer that failed and the upload step it belonged to,
// so that the CLI can say which device and which step went wrong.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "device/Uploader.h"
#include "platform/Hid.h"

namespace brevak {

struct UploadFailure {
    std::string device;  // "10800", "3360" or "pad"
    UploadProgress step;
};

// Shared by the watched devices of one upload; fed by the upload's progress callback.
struct UploadWatch {
    UploadProgress step;
    std::optional<UploadFailure> firstFailure;
};

class WatchedDevice final : public HidDevice {
public:
    // Borrows watch; keeps inner alive.
    WatchedDevice(std::shared_ptr<HidDevice> inner, std::string name, UploadWatch& watch);

    bool SetFeatureReport(const uint8_t* data, std::size_t length) override;
    int GetFeatureReport(uint8_t* data, std::size_t length) override;
    bool WriteOutputReport(const uint8_t* data, std::size_t length) override;
    HidReadResult ReadInputReport(uint8_t* data, std::size_t length, int timeoutMs) override;
    void DropPendingInput() override { inner_->DropPendingInput(); }
    void CancelRead() override { inner_->CancelRead(); }

private:
    bool Note(bool ok);

    std::shared_ptr<HidDevice> inner_;
    std::string name_;
    UploadWatch& watch_;
};

// The targets with every handle watched; null handles stay null.
UploadTargets WatchTargets(const UploadTargets& targets, UploadWatch& watch);

}  // namespace brevak
