// The transfer primitives: feature-report commands, 64-byte blocks and pad reports, each
// followed by the protocol's fixed wait on the given clock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "platform/Clock.h"
#include "platform/Hid.h"

namespace brevak {

inline constexpr int kFeatureWaitMs = 50;         // after every feature report and every answer
inline constexpr int kBlockWaitMs = 100;          // after every block
inline constexpr int kBlockReadTimeoutMs = 1000;  // a block that never comes ends the read

enum class BlockDirection { Read, Write };

// Counts the transfers that failed; nothing else is reported, as the device expects the whole
// sequence regardless.
struct TransferTally {
    int transfers = 0;
    int failed = 0;
    void Add(bool ok)
    {
        ++transfers;
        if (!ok)
            ++failed;
    }
};

// Talks to one command collection. A null device makes every transfer fail quietly (the waits
// still pass). Callable from any single thread at a time.
class MouseChannel {
public:
    MouseChannel(HidDevice* device, ReportLengths lengths, Clock& clock, TransferTally& tally);

    // Computes byte 7, sends the packet, waits. With wantAnswer fetches the answer and copies
    // it over the packet (a failed fetch leaves zeros), then waits again.
    void SendCommand(Packet& packet, bool wantAnswer);
    // Sends the block command (byte 3 = block count is the caller's), then reads or writes
    // length/64 (rounded up) blocks through data. A read drops stale input first and takes a
    // block only from a whole report with the command collection's id; a missing or malformed
    // block leaves its part of data unchanged.
    void TransferBlocks(Packet& packet, uint8_t* data, std::size_t length, BlockDirection dir);

private:
    bool FetchAnswer(Packet& packet);

    HidDevice* device_;
    ReportLengths lengths_;
    Clock& clock_;
    TransferTally& tally_;
};

// Sends one pad report (report id 0, code, 7 parameters; no checksum) and waits.
void SendPadReport(HidDevice* pad, uint16_t featureLength, uint8_t code, const PadParams& params,
                   Clock& clock, TransferTally& tally);
// The get-feature request that follows the pad lighting report; its answer is ignored.
void ReadPadBack(HidDevice* pad, uint16_t featureLength, TransferTally& tally);

}  // namespace brevak
