/*
 * Checks the mouse and pad wire protocol against a fake HID device that records what is sent and
 * hands out prepared answers. A test queues answers or input, runs a command or block transfer
 * through a MouseChannel, then compares the recorded bytes, the virtual milliseconds slept and the
 * failure tally. Mouse feature reports end in a checksum, while pad reports use that byte for
 * data. Failures do not throw here: they show up as a zeroed packet, an untouched buffer or a
 * higher failed count.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "FakeHidDevice.h"
#include "device/DeviceCommands.h"
#include "device/Protocol.h"
#include "platform/Trace.h"

namespace brevak::test {
namespace {

using Bytes = std::vector<uint8_t>;

class ProtocolTest : public ::testing::Test {
protected:
    // Each call builds a new channel over the same device, clock and tally, so waits and failures
    // add up across calls. The lengths are the feature, input and output report sizes with the
    // report id included: 9 is the id plus an 8-byte packet, 65 the id plus a 64-byte block.
    MouseChannel Channel(ReportLengths lengths = {9, 65, 65})
    {
        return MouseChannel(&device, lengths, clock, tally);
    }
    FakeHidDevice device;
    VirtualClock clock;
    TransferTally tally;
};

TEST(ChecksumTest, KnownPackets)
{
    // The checksum is 0xFF minus the byte sum: 0x0B + 0x14 + 0x14 is 0x33, which leaves 0xCC.
    EXPECT_EQ(Checksum(Packet{0x81}), 0x7E);
    EXPECT_EQ(Checksum(Packet{0x0B, 0x14, 0x14}), 0xCC);
    // The sum wraps at 8 bits.
    EXPECT_EQ(Checksum(Packet{0xFF, 0xFF, 0x02}), 0xFF);
}

TEST(ChecksumTest, BlockCounts)
{
    // Lengths round up to whole 64-byte blocks: 65 bytes need a second block for a single byte,
    // while 130 and 192 both take three.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0},  {1, 1},   {64, 1},
                                                         {65, 2}, {130, 3}, {192, 3}};
    for (auto [length, blocks] : cases) EXPECT_EQ(BlockCount(length), blocks) << length;
}

TEST_F(ProtocolTest, CommandWithAnswerCopiesItOverThePacket)
{
    device.answers.push_back({0x00, 0x81, 0x04, 0x01, 0x02, 0x03, 0, 0, 0x11});
    std::vector<std::string> traces;
    SetThreadTraceSink([&](const std::string& line) { traces.push_back(line); });
    Packet p = QueryPacket(kCmdReadPollingRate);
    Channel().SendCommand(p, true);
    // The sink refers to the local vector, so it must be cleared before that goes out of scope.
    SetThreadTraceSink(nullptr);

    ASSERT_EQ(device.ops.size(), 2u);
    EXPECT_EQ(device.ops[0].data, (Bytes{0x00, 0x81, 0, 0, 0, 0, 0, 0, 0x7E}));
    EXPECT_EQ(device.ops[1].kind, "get");
    EXPECT_EQ(device.ops[1].data, Bytes(9, 0));  // a zeroed request, report id 0
    // The report id is stripped, so the packet starts at the answer's second byte.
    EXPECT_EQ(p, (Packet{0x81, 0x04, 0x01, 0x02, 0x03, 0, 0, 0x11}));
    EXPECT_EQ(clock.TotalSleptMs(), 100);
    EXPECT_EQ(traces, (std::vector<std::string>{"Buffer[1]:81,Buffer[2]:04."}));
}

TEST_F(ProtocolTest, AMissingOrShortAnswerReadsAsZeros)
{
    for (Bytes answer : {Bytes{}, Bytes{0x00, 0x81, 0x04}}) {
        device.answers.clear();
        if (!answer.empty())
            device.answers.push_back(answer);
        Packet p = QueryPacket(kCmdReadStage);
        Channel().SendCommand(p, true);
        // The whole packet is cleared, command byte included, so a caller never sees its own
        // request or part of an answer as data.
        EXPECT_EQ(p, Packet{}) << answer.size();
    }
    // One failure per pass: sending the command succeeds, and only fetching the answer counts as
    // failed.
    EXPECT_EQ(tally.failed, 2);
}

TEST_F(ProtocolTest, BlockWriteSplitsIntoZeroPaddedOutputReports)
{
    Bytes data(130);
    std::iota(data.begin(), data.end(), uint8_t{1});
    // The arguments after the command are the block count and the slot. They land in packet bytes
    // 3 and 2, so the checksum is 0xFF - (0x05 + 0x03 + 0x03) = 0xF4.
    Packet p = BlockPacket(kCmdWriteMacro, 3, 3);
    Channel().TransferBlocks(p, data.data(), data.size(), BlockDirection::Write);

    ASSERT_EQ(device.ops.size(), 4u);
    EXPECT_EQ(device.ops[0].data, (Bytes{0x00, 0x05, 0x00, 0x03, 0x03, 0, 0, 0, 0xF4}));
    for (int b = 0; b < 3; ++b) {
        const Bytes& out = device.ops[1 + b].data;
        ASSERT_EQ(out.size(), 65u);
        EXPECT_EQ(out[0], 0x00);
        // The data counts up from 1, so the blocks start with 1, 65 and 129, and the third holds
        // just 129 and 130.
        EXPECT_EQ(out[1], 1 + 64 * b);
    }
    EXPECT_EQ(device.ops[3].data[2], 130);  // last data byte
    EXPECT_EQ(device.ops[3].data[3], 0);    // padding
    EXPECT_EQ(clock.TotalSleptMs(), 50 + 3 * 100);
}

TEST_F(ProtocolTest, BlockReadTakesTheSixtyFourBytesAfterTheId)
{
    // A longer input report than the block: only bytes 1..64 count.
    Bytes report(80, 0xCD);
    report[0] = 0x00;
    std::iota(report.begin() + 1, report.begin() + 65, uint8_t{0});
    device.inputAfterSet.push_back(report);
    device.answers.push_back({0x00, 0x8C, 0, 0, 1, 0, 0, 0, 0x72});
    Bytes data(64, 0xEE);
    Packet p = BlockPacket(kCmdReadLightBlock, 1);
    Channel({9, 80, 65}).TransferBlocks(p, data.data(), data.size(), BlockDirection::Read);

    EXPECT_EQ(device.ops[0].data, (Bytes{0x00, 0x8C, 0x00, 0x00, 0x01, 0, 0, 0, 0x72}));
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[63], 63);
    EXPECT_GE(device.lastTimeoutMs, 0);  // a block that never comes must not hang the upload
    // 50 ms for the command, 50 for its answer and 100 for the block.
    EXPECT_EQ(clock.TotalSleptMs(), 50 + 50 + 100);
}

TEST_F(ProtocolTest, BlockReadDropsLeftoversAndRefusesBadReports)
{
    struct Case {
        const char* name;
        Bytes report;
    };
    const Case cases[] = {
        {"short", Bytes(10, 0x00)},
        {"numbered",
         [] {
             Bytes r(65, 0x11);
             r[0] = 0x04;
             return r;
         }()},
    };
    for (const Case& c : cases) {
        FakeHidDevice fresh;
        fresh.input.push_back(c.report);
        MouseChannel channel(&fresh, {9, 65, 65}, clock, tally);
        // Queued before the command: a leftover, dropped.
        Bytes data(64, 0xEE);
        Packet p = BlockPacket(kCmdReadLightBlock, 1);
        channel.TransferBlocks(p, data.data(), data.size(), BlockDirection::Read);
        // The drop happens before the command goes out, so a report queued earlier cannot be taken
        // for the block. In the second loop the report arrives after the command and nothing is
        // dropped.
        EXPECT_EQ(fresh.dropped, 1u) << c.name;
        EXPECT_EQ(data, Bytes(64, 0xEE)) << c.name;
    }
    // Arriving after the command but malformed: refused, data untouched.
    for (const Case& c : cases) {
        FakeHidDevice late;
        late.inputAfterSet.push_back(c.report);
        MouseChannel channel(&late, {9, 65, 65}, clock, tally);
        Bytes data(64, 0xEE);
        Packet p = BlockPacket(kCmdReadLightBlock, 1);
        channel.TransferBlocks(p, data.data(), data.size(), BlockDirection::Read);
        EXPECT_EQ(late.dropped, 0u) << c.name;
        EXPECT_EQ(data, Bytes(64, 0xEE)) << c.name;
    }
}

TEST_F(ProtocolTest, NoDeviceStillKeepsTheWaits)
{
    // A null device makes each transfer fail but leaves the timing as it is: 100 ms for the
    // command with an answer, 150 for the command with one block.
    MouseChannel channel(nullptr, {9, 65, 65}, clock, tally);
    Packet p = QueryPacket(kCmdReadStage);
    channel.SendCommand(p, true);
    Bytes data(64);
    Packet b = BlockPacket(kCmdWriteButtons, 1);
    channel.TransferBlocks(b, data.data(), data.size(), BlockDirection::Write);
    EXPECT_EQ(clock.TotalSleptMs(), 100 + 150);
    EXPECT_EQ(tally.failed, tally.transfers);
}

TEST_F(ProtocolTest, PadReportHasNoChecksum)
{
    SendPadReport(&device, 9, kPadColors12, PadParams{1, 2, 3, 4, 5, 6, 7}, clock, tally);
    ReadPadBack(&device, 9, tally);
    ASSERT_EQ(device.ops.size(), 2u);
    EXPECT_EQ(device.ops[0].data, (Bytes{0x00, 0x09, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(device.ops[1].data, (Bytes{0x00, 0x88, 0, 0, 0, 0, 0, 0, 0}));
    // Only the write waits; the read-back is not even given the clock.
    EXPECT_EQ(clock.TotalSleptMs(), 50);
}

}  // namespace
}  // namespace brevak::test
