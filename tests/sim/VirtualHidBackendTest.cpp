/*
 * Exercises the simulated HID devices through the calls a driver would make: plug a device, open
 * an interface, send feature and output reports, then compare the answers and the memory the
 * simulation holds. The fixture owns the simulation and its virtual clock, so times in the wire
 * log come from SleepMs and not from real waiting. Faults, plug events, denied access and ended
 * reads are covered too. Two further tests check the parsers that turn text into a device list or
 * a command fault.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "device/DeviceIds.h"
#include "sim/VirtualHidBackend.h"

namespace brevak {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Command(Bytes packet)  // 7 bytes in, report with id and checksum out
{
    // Zero padding does not change the sum, so it can be taken before the resize. For {0x87} the
    // checksum is 0xFF - 0x87 = 0x78, and the report becomes 00 87 00 00 00 00 00 00 78. A longer
    // packet would be cut after being summed, so callers pass at most seven bytes.
    unsigned sum = 0;
    for (uint8_t b : packet) sum += b;
    packet.resize(7, 0);
    packet.push_back(static_cast<uint8_t>(0xFF - (sum & 0xFF)));
    packet.insert(packet.begin(), 0x00);
    return packet;
}

class VirtualHidBackendTest : public ::testing::Test {
protected:
    std::unique_ptr<HidDevice> Open(SimDevice d, SimInterface i)
    {
        HidOpenStatus status;
        auto h = sim.Open(VirtualHidBackend::InterfacePath(d, i), HidAccess::ReadWrite, status);
        EXPECT_EQ(status, HidOpenStatus::Ok);
        return h;
    }
    Bytes Answer(HidDevice& h)
    {
        Bytes a(9, 0);
        // A negative result becomes length 0, so an empty vector stands for no answer, and a short
        // read keeps its real length.
        a.resize(std::max(h.GetFeatureReport(a.data(), a.size()), 0));
        return a;
    }
    bool Set(HidDevice& h, const Bytes& report)
    {
        return h.SetFeatureReport(report.data(), report.size());
    }

    // Has to be declared before sim, whose initializer uses it.
    VirtualClock clock;
    VirtualHidBackend sim{clock};
};

TEST_F(VirtualHidBackendTest, FirmwareChecksAndAnswersFromMemory)
{
    sim.Plug(SimDevice::Mouse10800);
    auto h = Open(SimDevice::Mouse10800, SimInterface::Command);
    Bytes bad = Command({0x01, 4});
    bad[8] ^= 1;
    EXPECT_FALSE(Set(*h, bad));
    EXPECT_FALSE(Set(*h, Command({0x42})));  // unknown command
    EXPECT_TRUE(Set(*h, Command({0x01, 4, 7, 8, 9})));
    EXPECT_TRUE(Set(*h, Command({0x81})));
    EXPECT_EQ(Answer(*h), Command({0x81, 4, 7, 8, 9}));
    // The third byte is stored without its top bit: 0x85 becomes the mask 0x05 checked below.
    EXPECT_TRUE(Set(*h, Command({0x07, 3, 0x85, 1, 2, 3, 4})));
    EXPECT_TRUE(Set(*h, Command({0x87})));
    EXPECT_EQ(Answer(*h), Command({0x87, 3}));
    const MouseMemory m = sim.Memory(SimDevice::Mouse10800);
    EXPECT_EQ(m.stageEnableMask, 0x05);
    EXPECT_EQ(m.rejectedPackets, 2);
}

TEST_F(VirtualHidBackendTest, BlocksOnlyAfterTheirCommand)
{
    sim.Plug(SimDevice::Mouse10800);
    auto h = Open(SimDevice::Mouse10800, SimInterface::Command);
    Bytes block(65, 0x11);
    block[0] = 0;
    EXPECT_FALSE(h->WriteOutputReport(block.data(), block.size()));  // unannounced
    // Announces three blocks for slot 11. They are stored one after another, 3 * 64 = 192 bytes,
    // so indexes 0, 64 and 191 below are the first byte of blocks one and two and the last byte of
    // block three.
    EXPECT_TRUE(Set(*h, Command({0x05, 0, 11, 3})));
    for (uint8_t b = 1; b <= 3; ++b) {
        std::fill(block.begin() + 1, block.end(), b);
        EXPECT_TRUE(h->WriteOutputReport(block.data(), block.size()));
    }
    EXPECT_FALSE(h->WriteOutputReport(block.data(), block.size()));  // a fourth is too many
    const auto slot = sim.Memory(SimDevice::Mouse10800).macroWrites[11];
    EXPECT_EQ(slot[0], 1);
    EXPECT_EQ(slot[64], 2);
    EXPECT_EQ(slot[191], 3);
}

TEST_F(VirtualHidBackendTest, FaultsOnDemand)
{
    sim.Plug(SimDevice::Mouse10800);
    auto h = Open(SimDevice::Mouse10800, SimInterface::Command);
    Set(*h, Command({0x87}));
    sim.SetFault(SimDevice::Mouse10800, SimFault::NoAnswer);
    EXPECT_TRUE(Answer(*h).empty());
    sim.SetFault(SimDevice::Mouse10800, SimFault::ShortRead);
    EXPECT_EQ(Answer(*h).size(), 4u);
    sim.SetFault(SimDevice::Mouse10800, SimFault::BadChecksum);
    Set(*h, Command({0x87}));
    Bytes a = Answer(*h);
    EXPECT_NE(a, Command({0x87}));
    // Putting the right checksum back makes the answer equal, so the fault touches that byte
    // alone.
    a[8] = Command({0x87})[8];
    EXPECT_EQ(a, Command({0x87}));
    // With 1, a single transfer still succeeds; the next one fails and the device is no longer
    // plugged.
    sim.SetFault(SimDevice::Mouse10800, SimFault::Vanish, 1);
    EXPECT_TRUE(Set(*h, Command({0x87})));
    EXPECT_FALSE(Set(*h, Command({0x87})));
    EXPECT_FALSE(sim.IsPlugged(SimDevice::Mouse10800));
}

// The second transfer of 0x05 is its first block: only that one goes unanswered, the others of
// the command, its answer read and every later transfer pass.
TEST_F(VirtualHidBackendTest, CommandFaultDropsOneTransferOfItsCommand)
{
    sim.Plug(SimDevice::Mouse10800);
    auto h = Open(SimDevice::Mouse10800, SimInterface::Command);
    sim.FailCommand({SimDevice::Mouse10800, 0x05, 2});
    Bytes block(65, 0);
    block[1] = 7;
    // 0x03 is not the command of the fault, so its block neither fails nor counts.
    EXPECT_TRUE(Set(*h, Command({0x03, 0, 0, 1})));
    EXPECT_TRUE(h->WriteOutputReport(block.data(), block.size()));  // another command's block
    EXPECT_TRUE(Set(*h, Command({0x05, 0, 1, 3})));
    EXPECT_FALSE(h->WriteOutputReport(block.data(), block.size()));
    EXPECT_TRUE(h->WriteOutputReport(block.data(), block.size()));
    EXPECT_EQ(Answer(*h), Command({0x05, 0, 1, 3}));
    EXPECT_TRUE(h->WriteOutputReport(block.data(), block.size()));
    EXPECT_TRUE(Set(*h, Command({0x05, 0, 2, 3})));
    const MouseMemory memory = sim.Memory(SimDevice::Mouse10800);
    EXPECT_EQ(memory.buttonBlock[0], 7);
    // The dropped block does not advance the write position. The two that pass land at 0 and 64,
    // so of the three announced places the last, at 128, stays zero.
    EXPECT_EQ(memory.macroWrites[1][0], 7);
    EXPECT_EQ(memory.macroWrites[1][64], 7);
    EXPECT_EQ(memory.macroWrites[1][128], 0);  // the dropped block left its place empty

    // The first by default; the read of the answer counts as a transfer of the command.
    sim.FailCommand({SimDevice::Mouse10800, 0x87, 2});
    // Sending 0x87 is transfer one and passes; reading its answer is transfer two and fails. The
    // fault is then spent, and the repeated read gets the answer.
    EXPECT_TRUE(Set(*h, Command({0x87})));
    EXPECT_TRUE(Answer(*h).empty());
    EXPECT_EQ(Answer(*h), Command({0x87}));
}

TEST_F(VirtualHidBackendTest, PlugUnplugAndOpenStatus)
{
    std::vector<std::string> events;
    sim.SetPlugCallback([&](SimDevice d, bool plugged, const std::string& name) {
        events.push_back(std::string(SimDeviceName(d)) + (plugged ? " in " : " out ") + name);
    });
    sim.Plug(SimDevice::Mouse3360);
    sim.Plug(SimDevice::Mouse3360);  // already in: nothing
    sim.Unplug(SimDevice::Pad);      // not in: nothing
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("3360 in "), std::string::npos);
    EXPECT_NE(events[0].find("VID_04D9&PID_A1DC"), std::string::npos);

    HidOpenStatus status;
    EXPECT_FALSE(sim.Open(VirtualHidBackend::InterfacePath(SimDevice::Pad, SimInterface::Pad),
                          HidAccess::ReadWrite, status));
    EXPECT_EQ(status, HidOpenStatus::NotFound);
    sim.SetAccessDenied(SimDevice::Mouse3360, true);
    EXPECT_FALSE(
        sim.Open(VirtualHidBackend::InterfacePath(SimDevice::Mouse3360, SimInterface::Command),
                 HidAccess::ReadWrite, status));
    EXPECT_EQ(status, HidOpenStatus::AccessDenied);
    // Checked both ways: interfaces with kVendorId must be marked as denied, and any others must
    // not be.
    for (const HidInterfaceInfo& info : sim.Enumerate())
        EXPECT_EQ(info.permissionDenied, info.vendorId == kVendorId) << info.path;
}

TEST_F(VirtualHidBackendTest, ReadsEndOnCancelOrRemoval)
{
    sim.Plug(SimDevice::Mouse10800);
    auto h = Open(SimDevice::Mouse10800, SimInterface::Listening);
    uint8_t buf[8];
    h->CancelRead();  // before the read: the read still ends
    EXPECT_EQ(h->ReadInputReport(buf, sizeof buf, -1).status, HidReadStatus::Cancelled);
    // The removal may come before or during the read; both orders have to give Gone. The earlier
    // cancel was used up by one read, or this one would report Cancelled.
    std::thread unplug([&] { sim.Unplug(SimDevice::Mouse10800); });
    EXPECT_EQ(h->ReadInputReport(buf, sizeof buf, -1).status, HidReadStatus::Gone);
    unplug.join();
    // A handle from before a replug stays dead.
    sim.Plug(SimDevice::Mouse10800);
    EXPECT_EQ(h->ReadInputReport(buf, sizeof buf, -1).status, HidReadStatus::Gone);
}

TEST_F(VirtualHidBackendTest, WireLogLinesAndAppending)
{
    const uint8_t data[] = {0x00, 0xAB, 0x0F};
    EXPECT_EQ(WireLog::FormatLine(150, "pad", "input", data, 3),
              "t=150 dev=pad op=input data=00ab0f\n");

    const auto path = std::filesystem::temp_directory_path() /
                      ("brevak-wirelog-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    // Existing text must survive, which shows that the log appends.
    std::ofstream(path) << "earlier line\n";
    clock.SleepMs(1000);  // time before the first transfer does not count
    sim.SetWireLog(path.string());
    sim.Plug(SimDevice::Pad);
    auto pad = Open(SimDevice::Pad, SimInterface::Pad);
    // Built by hand with a last byte of 0, not by Command: the pad takes it without that checksum,
    // and its sixth value, 6, ends up in colors[5].
    Set(*pad, {0x00, 0x09, 1, 2, 3, 4, 5, 6, 0});
    clock.SleepMs(50);
    Bytes a = {0x00, 0x88, 0, 0, 0, 0, 0, 0, 0};
    pad->GetFeatureReport(a.data(), a.size());
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    EXPECT_EQ(text.str(),
              "earlier line\n"
              "t=0 dev=pad op=set_feature data=000901020304050600\n"
              "t=50 dev=pad op=get_feature data=008800000000000000\n");
    EXPECT_EQ(sim.PadState().colors[5], 6);
}

}  // namespace
}  // namespace brevak

namespace brevak {
namespace {

TEST(SimulateListTest, Entries)
{
    // An empty list means the default pair. Repeats are dropped and the order of first mention is
    // kept. One bad entry voids the whole list: "10800," leaves devices empty although its first
    // entry is valid.
    const struct {
        std::string list;
        bool ok;
        std::vector<SimDevice> devices;
    } cases[] = {
        {"", true, {SimDevice::Mouse10800, SimDevice::Pad}},
        {"3360", true, {SimDevice::Mouse3360}},
        {"pad,10800,pad", true, {SimDevice::Pad, SimDevice::Mouse10800}},
        {"10800,", false, {}},
        {"mouse", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<SimDevice> devices;
        std::string error;
        EXPECT_EQ(ParseSimulateList(c.list, devices, error), c.ok) << c.list;
        EXPECT_EQ(devices, c.devices) << c.list;
        EXPECT_EQ(error.empty(), c.ok) << c.list;
    }
}

TEST(SimulateListTest, CommandFaults)
{
    // The command is hexadecimal with or without 0x and must fit a byte, so 100 is refused. The
    // count is decimal, 12 meaning twelve, starts at 1 and is 1 when left out; an empty count
    // after a colon is an error.
    const struct {
        std::string text;
        bool ok;
        SimDevice device;
        int command, nth;
    } cases[] = {
        {"10800:05", true, SimDevice::Mouse10800, 0x05, 1},
        {"pad:0x0A:3", true, SimDevice::Pad, 0x0A, 3},
        {"3360:8c:12", true, SimDevice::Mouse3360, 0x8C, 12},
        {"10800:05:0", false, {}, 0, 0},
        {"10800:100", false, {}, 0, 0},
        {"10800:5x", false, {}, 0, 0},
        {"10800:05:", false, {}, 0, 0},
        {"10800:05:2:1", false, {}, 0, 0},
        {"10800", false, {}, 0, 0},
        {"mouse:05", false, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SimCommandFault fault;
        std::string error;
        EXPECT_EQ(ParseSimCommandFault(c.text, fault, error), c.ok) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(fault.device, c.device) << c.text;
            EXPECT_EQ(fault.command, c.command) << c.text;
            EXPECT_EQ(fault.nth, c.nth) << c.text;
        }
    }
}

}  // namespace
}  // namespace brevak
