// Input reports and answers from a device: the listener's stage report, the block read and the
// answer copy of the protocol, and the virtual firmware's handling of host reports.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "device/DeviceListener.h"
#include "device/Protocol.h"
#include "sim/MouseFirmware.h"

namespace {

using namespace brevak;

// Plays the fuzz bytes back as answers and input reports.
class ReplayDevice : public HidDevice {
public:
    ReplayDevice(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool SetFeatureReport(const uint8_t*, std::size_t) override { return true; }
    int GetFeatureReport(uint8_t* out, std::size_t length) override
    {
        const std::size_t n = Take(out, length);
        return n == 0 ? -1 : static_cast<int>(n);
    }
    bool WriteOutputReport(const uint8_t*, std::size_t) override { return true; }
    HidReadResult ReadInputReport(uint8_t* out, std::size_t length, int) override
    {
        const std::size_t n = Take(out, length);
        return {n == 0 ? HidReadStatus::Gone : HidReadStatus::Ok, n};
    }
    void DropPendingInput() override {}
    void CancelRead() override {}

private:
    // The next report: a length byte, then up to that many bytes.
    std::size_t Take(uint8_t* out, std::size_t length)
    {
        if (pos_ >= size_)
            return 0;
        const std::size_t wanted = data_[pos_++];
        std::size_t n = std::min(wanted, size_ - pos_);
        n = std::min(n, length);
        std::copy_n(data_ + pos_, n, out);
        pos_ += n;
        return n;
    }
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    (void)ParseStageReport(data, size);

    VirtualClock clock;
    TransferTally tally;
    ReplayDevice device(data, size);
    const ReportLengths lengths{9, static_cast<uint16_t>(size % 130), 65};
    MouseChannel channel(&device, lengths, clock, tally);
    Packet answer = QueryPacket(kCmdReadPollingRate);
    channel.SendCommand(answer, true);
    std::vector<uint8_t> block(130, 0);
    Packet read = BlockPacket(kCmdReadLightBlock, 3);
    channel.TransferBlocks(read, block.data(), block.size(), BlockDirection::Read);

    MouseFirmware firmware;
    for (std::size_t i = 0; i + 9 <= size; i += 9) {
        firmware.SetFeature(data + i, 9);
        firmware.Output(data + i, std::min<std::size_t>(65, size - i));
    }
    return 0;
}
