#include "device/Protocol.h"

#include <algorithm>
#include <vector>

#include "platform/Trace.h"

namespace brevak {

MouseChannel::MouseChannel(HidDevice* device, ReportLengths lengths, Clock& clock,
                           TransferTally& tally)
    : device_(device), lengths_(lengths), clock_(clock), tally_(tally)
{
}

namespace {

// The feature report length of the collection, never shorter than id + packet.
std::size_t FeatureLength(uint16_t length)
{
    return std::max<std::size_t>(length, 9);
}

bool SendPacket(HidDevice* device, uint16_t featureLength, const Packet& packet)
{
    std::vector<uint8_t> report(FeatureLength(featureLength), 0);
    std::copy(packet.begin(), packet.end(), report.begin() + 1);
    return device && device->SetFeatureReport(report.data(), report.size());
}

}  // namespace

bool MouseChannel::FetchAnswer(Packet& packet)
{
    std::vector<uint8_t> report(FeatureLength(lengths_.feature), 0);
    const int n = device_ ? device_->GetFeatureReport(report.data(), report.size()) : -1;
    // A failed or short answer leaves the zeroed buffer, so the caller sees zeros, as the
    // device protocol has always treated a missing answer.
    if (n < 9)
        std::fill(report.begin(), report.end(), 0);
    std::copy_n(report.begin() + 1, packet.size(), packet.begin());
    return n >= 9;
}

void MouseChannel::SendCommand(Packet& packet, bool wantAnswer)
{
    SetChecksum(packet);
    tally_.Add(SendPacket(device_, lengths_.feature, packet));
    clock_.SleepMs(kFeatureWaitMs);
    if (!wantAnswer)
        return;
    tally_.Add(FetchAnswer(packet));
    clock_.SleepMs(kFeatureWaitMs);
    Trace("Buffer[1]:%02x,Buffer[2]:%02x.", packet[0], packet[1]);
}

void MouseChannel::TransferBlocks(Packet& packet, uint8_t* data, std::size_t length,
                                  BlockDirection dir)
{
    const std::size_t blocks = BlockCount(length);
    SetChecksum(packet);
    if (dir == BlockDirection::Read && device_)
        // Every handle of the node gets every input report: whatever is queued now is a
        // leftover and must not be taken for the block that this command asks for.
        device_->DropPendingInput();
    tally_.Add(SendPacket(device_, lengths_.feature, packet));
    clock_.SleepMs(kFeatureWaitMs);
    if (dir == BlockDirection::Read) {
        tally_.Add(FetchAnswer(packet));
        clock_.SleepMs(kFeatureWaitMs);
        std::vector<uint8_t> report(std::max<std::size_t>(lengths_.input, 1 + kBlockSize), 0);
        for (std::size_t b = 0; b < blocks; ++b) {
            bool ok = false;
            if (device_) {
                const HidReadResult r =
                    device_->ReadInputReport(report.data(), report.size(), kBlockReadTimeoutMs);
                // Only a whole report of the unnumbered command collection carries a block.
                ok = r.status == HidReadStatus::Ok && r.length >= 1 + kBlockSize &&
                     report[0] == 0x00;
            }
            if (ok) {
                const std::size_t n = std::min(kBlockSize, length - b * kBlockSize);
                std::copy_n(report.begin() + 1, n, data + b * kBlockSize);
            }
            tally_.Add(ok);
            clock_.SleepMs(kBlockWaitMs);
        }
        return;
    }
    std::vector<uint8_t> report(std::max<std::size_t>(lengths_.output, 1 + kBlockSize), 0);
    for (std::size_t b = 0; b < blocks; ++b) {
        std::fill(report.begin(), report.end(), 0);
        const std::size_t n = std::min(kBlockSize, length - b * kBlockSize);
        std::copy_n(data + b * kBlockSize, n, report.begin() + 1);
        tally_.Add(device_ && device_->WriteOutputReport(report.data(), report.size()));
        clock_.SleepMs(kBlockWaitMs);
    }
}

void SendPadReport(HidDevice* pad, uint16_t featureLength, uint8_t code, const PadParams& params,
                   Clock& clock, TransferTally& tally)
{
    std::vector<uint8_t> report(FeatureLength(featureLength), 0);
    report[1] = code;
    std::copy(params.begin(), params.end(), report.begin() + 2);
    tally.Add(pad && pad->SetFeatureReport(report.data(), report.size()));
    clock.SleepMs(kFeatureWaitMs);
}

void ReadPadBack(HidDevice* pad, uint16_t featureLength, TransferTally& tally)
{
    std::vector<uint8_t> report(FeatureLength(featureLength), 0);
    report[1] = kPadReadBack;
    tally.Add(pad && pad->GetFeatureReport(report.data(), report.size()) >= 0);
}

}  // namespace brevak
