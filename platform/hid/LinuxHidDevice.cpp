#include "platform/hid/LinuxHidDevice.h"

#include <errno.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/Trace.h"

namespace brevak {
namespace {

// The ioctl's size field has 14 bits.
constexpr std::size_t kMaxIoctlReport = (1u << 14) - 1;
// Enough for any report a full-speed or high-speed HID device sends in one transfer.
constexpr std::size_t kDrainBufferSize = 4096;
// A device that keeps streaming must not keep DropPendingInput busy for ever.
constexpr int kMaxDrainedReports = 256;

bool IsGoneError(int err)
{
    // hidraw answers a read on an unplugged node with EIO and other calls with ENODEV.
    return err == ENODEV || err == EIO || err == ENXIO;
}

}  // namespace

LinuxHidDevice::LinuxHidDevice(int fd, bool numberedReports)
    : fd_(fd), cancelFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), numbered_(numberedReports)
{
    if (cancelFd_ < 0)
        Trace("eventfd failed: %s", std::strerror(errno));
}

LinuxHidDevice::~LinuxHidDevice()
{
    if (cancelFd_ >= 0)
        ::close(cancelFd_);
    if (fd_ >= 0)
        ::close(fd_);
}

bool LinuxHidDevice::SetFeatureReport(const uint8_t* data, std::size_t length)
{
    if (length == 0 || length > kMaxIoctlReport)
        return false;
    std::vector<uint8_t> buffer(data, data + length);
    return ::ioctl(fd_, HIDIOCSFEATURE(length), buffer.data()) >= 0;
}

int LinuxHidDevice::GetFeatureReport(uint8_t* data, std::size_t length)
{
    if (length == 0 || length > kMaxIoctlReport)
        return -1;
    // The kernel keeps data[0] (the report id) in front of the answer, as the seam wants.
    const int n = ::ioctl(fd_, HIDIOCGFEATURE(length), data);
    return n < 0 ? -1 : n;
}

bool LinuxHidDevice::WriteOutputReport(const uint8_t* data, std::size_t length)
{
    if (length == 0)
        return false;
    // The kernel takes the report id first and drops a 0x00 for unnumbered reports.
    ssize_t n;
    do {
        n = ::write(fd_, data, length);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(length);
}

HidReadResult LinuxHidDevice::ReadInputReport(uint8_t* data, std::size_t length, int timeoutMs)
{
    if (length == 0 || (!numbered_ && length < 2))
        return {HidReadStatus::Error, 0};
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        int waitMs = -1;
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
            waitMs = left.count() < 0 ? 0 : static_cast<int>(left.count());
        }
        std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {cancelFd_, POLLIN, 0}}};
        if (waitHook_)
            waitHook_();
        const int ready = ::poll(fds.data(), cancelFd_ >= 0 ? 2 : 1, waitMs);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return {HidReadStatus::Error, 0};
        }
        if (ready == 0)
            return {HidReadStatus::Error, 0};  // timed out
        if (cancelFd_ >= 0 && (fds[1].revents & POLLIN)) {
            uint64_t count;
            [[maybe_unused]] const ssize_t r = ::read(cancelFd_, &count, sizeof count);
            return {HidReadStatus::Cancelled, 0};
        }
        const short ev = fds[0].revents;
        if (ev & POLLNVAL)
            return {HidReadStatus::Error, 0};
        if (ev & POLLIN) {
            // Unnumbered reports come without their id: put the 0x00 in front so that a block's
            // 64 bytes sit where they sit on every other platform.
            uint8_t* target = numbered_ ? data : data + 1;
            const std::size_t room = numbered_ ? length : length - 1;
            const ssize_t n = ::read(fd_, target, room);
            if (n > 0) {
                if (!numbered_)
                    data[0] = 0x00;
                return {HidReadStatus::Ok, static_cast<std::size_t>(n) + (numbered_ ? 0 : 1)};
            }
            if (n == 0)
                return {HidReadStatus::Gone, 0};
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return {IsGoneError(errno) ? HidReadStatus::Gone : HidReadStatus::Error, 0};
        }
        if (ev & (POLLHUP | POLLERR))
            return {HidReadStatus::Gone, 0};
    }
}

void LinuxHidDevice::DropPendingInput()
{
    std::array<uint8_t, kDrainBufferSize> scratch;
    for (int i = 0; i < kMaxDrainedReports; ++i) {
        pollfd fd{fd_, POLLIN, 0};
        if (::poll(&fd, 1, 0) <= 0 || !(fd.revents & POLLIN))
            return;
        if (::read(fd_, scratch.data(), scratch.size()) <= 0)
            return;
    }
}

void LinuxHidDevice::CancelRead()
{
    if (cancelFd_ < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t r = ::write(cancelFd_, &one, sizeof one);
}

}  // namespace brevak
