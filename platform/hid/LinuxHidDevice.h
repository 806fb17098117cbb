// One open hidraw node: feature reports through the hidraw ioctls, output reports by write(),
// input reports by poll() on the node and an eventfd that CancelRead signals.
#pragma once

#include <functional>

#include "platform/Hid.h"

namespace brevak {

class LinuxHidDevice final : public HidDevice {
public:
    // Takes ownership of fd (opened O_NONBLOCK). numberedReports: the node's reports carry an
    // id byte, so reads return it as is; otherwise a 0x00 is put in front of each report.
    LinuxHidDevice(int fd, bool numberedReports);
    ~LinuxHidDevice() override;
    LinuxHidDevice(const LinuxHidDevice&) = delete;
    LinuxHidDevice& operator=(const LinuxHidDevice&) = delete;

    bool SetFeatureReport(const uint8_t* data, std::size_t length) override;
    int GetFeatureReport(uint8_t* data, std::size_t length) override;
    bool WriteOutputReport(const uint8_t* data, std::size_t length) override;
    // A CancelRead that comes while no read is blocked makes the next read return Cancelled.
    // A read that times out returns Error with length 0.
    HidReadResult ReadInputReport(uint8_t* data, std::size_t length, int timeoutMs = -1) override;
    void DropPendingInput() override;
    void CancelRead() override;

    // Called on the reading thread each time a read is about to block, so that a test knows
    // the reader waits rather than guessing with a sleep.
    void SetWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }

private:
    std::function<void()> waitHook_;
    int fd_;
    int cancelFd_;
    bool numbered_;
};

}  // namespace brevak
