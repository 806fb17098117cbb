/*
 * Checks how DeviceLink finds, opens, replaces and releases the handles of simulated devices, and
 * how CheckFirmware judges the versions it reads. A test plugs devices into sim, runs FindAll or
 * FindMice, and then asks link what is connected. Handles are shared: link holds one until the
 * next search, and a caller that took a copy keeps it usable for longer. The firmware test builds
 * its own backend and link for each case instead of using the fixture's.
 */
#include <gtest/gtest.h>

#include "SimFixture.h"
#include "device/DeviceLink.h"
#include "device/FirmwareGate.h"
#include "platform/Trace.h"

namespace brevak::test {
namespace {

class DeviceLinkTest : public SimFixture {
protected:
    std::vector<std::string> TracedFindAll()
    {
        std::vector<std::string> lines;
        // The sink writes to a local vector by reference, so it has to be removed before this
        // function returns.
        SetThreadTraceSink([&](const std::string& line) { lines.push_back(line); });
        link.FindAll();
        SetThreadTraceSink(nullptr);
        return lines;
    }
};

TEST_F(DeviceLinkTest, OpensOnlyTheCollectionsThatPassTheTest)
{
    Plug(SimDevice::Mouse10800);
    Plug(SimDevice::Pad);
    const std::vector<std::string> lines = TracedFindAll();
    EXPECT_TRUE(link.IsConnected(MouseVariant::Mouse10800));
    EXPECT_FALSE(link.IsConnected(MouseVariant::Mouse3360));
    EXPECT_TRUE(link.PadConnected());
    // The mouse decoy also has 8-byte input reports, so the length alone does not identify the
    // listening collection; usage page 0xff02 sets it apart in the trace below.
    EXPECT_EQ(link.ListeningInputLength(MouseVariant::Mouse10800), 8);
    const ReportLengths lengths = link.CommandLengths();
    // HID report lengths include the report ID byte, so 9 leaves room for an 8-byte command packet
    // and 65 for 64 bytes of data.
    EXPECT_EQ(lengths.feature, 9);
    EXPECT_EQ(lengths.input, 65);
    EXPECT_EQ(lengths.output, 65);
    EXPECT_EQ(link.FirmwareVersion(MouseVariant::Mouse10800), 0x0400);
    // The handle is the command collection: a query answers from the firmware.
    auto command = link.CommandHandle(MouseVariant::Mouse10800);
    // Stops the test here, since the handle is dereferenced next.
    ASSERT_TRUE(command);
    // Report ID 0 comes first, then the eight packet bytes; 0x87 and 0x78 add up to 0xFF.
    uint8_t query[9] = {0, 0x87, 0, 0, 0, 0, 0, 0, 0x78};
    EXPECT_TRUE(command->SetFeatureReport(query, 9));

    // The 10800 listening search passes the foreign device and both decoys, then succeeds.
    const std::vector<std::string> first(lines.begin(), lines.begin() + 10);
    EXPECT_EQ(first, (std::vector<std::string>{
                         "PID:a11d,VID:1234,VersionNumber:0000\n",
                         "PID:a11d,VID:04d9,VersionNumber:0400\n",
                         "Find our hid device.Success\n",
                         "DevicePath:sim:10800:keyboard,Usage:0x0006,UsagePage:0x0001,"
                         "FeatureReportByteLength:0x0000,InputReportByteLength:0x9,"
                         "OutputReportByteLength:0x2\n",
                         "PID:a11d,VID:04d9,VersionNumber:0400\n",
                         "Find our hid device.Success\n",
                         "DevicePath:sim:10800:mouse,Usage:0x0002,UsagePage:0x0001,"
                         "FeatureReportByteLength:0x0000,InputReportByteLength:0x8,"
                         "OutputReportByteLength:0x0\n",
                         "PID:a11d,VID:04d9,VersionNumber:0400\n",
                         "Find our hid device.Success\n",
                         "DevicePath:sim:10800:listening,Usage:0x0001,UsagePage:0xff02,"
                         "FeatureReportByteLength:0x0000,InputReportByteLength:0x8,"
                         "OutputReportByteLength:0x0\n",
                     }));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Find our pad hid device.Success\n"),
              lines.end());
    // The 3360 searches find nothing.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SetupDiEnumDeviceInterfaces failed.\n"), 1);
}

TEST_F(DeviceLinkTest, BothVariantsConnectAndThe3360SetsTheLengths)
{
    Plug(SimDevice::Mouse10800);
    Plug(SimDevice::Mouse3360);
    link.FindAll();
    EXPECT_TRUE(link.IsConnected(MouseVariant::Mouse10800));
    EXPECT_TRUE(link.IsConnected(MouseVariant::Mouse3360));
    // The 10800 is searched first, so the path left behind is that of the 3360.
    EXPECT_EQ(link.LastPath(),
              VirtualHidBackend::InterfacePath(SimDevice::Mouse3360, SimInterface::Command));
    const UploadTargets t = link.Targets();
    EXPECT_TRUE(t.command10800 && t.command3360);
    // The 10800 codes are chosen even though a 3360 is connected as well.
    EXPECT_TRUE(t.use10800Codes);
    EXPECT_FALSE(t.pad);
}

TEST_F(DeviceLinkTest, AccessDeniedInterfacesAreSkippedAndRemembered)
{
    Plug(SimDevice::Mouse10800);
    Plug(SimDevice::Pad);
    // Denying access after Plug is early enough here, because nothing is opened until FindAll.
    sim.SetAccessDenied(SimDevice::Mouse10800, true);
    link.FindAll();
    EXPECT_FALSE(link.IsConnected(MouseVariant::Mouse10800));
    EXPECT_TRUE(link.PadConnected());
    const auto denied = link.PermissionDeniedPaths();
    // Only the interfaces of the device sought; each once although two searches met them.
    EXPECT_EQ(denied.size(), 4u);
    EXPECT_EQ(std::count(
                  denied.begin(), denied.end(),
                  VirtualHidBackend::InterfacePath(SimDevice::Mouse10800, SimInterface::Listening)),
              1);
}

TEST_F(DeviceLinkTest, ASearchReplacesAndAFailedOneClosesItsHandle)
{
    Plug(SimDevice::Mouse10800);
    link.FindAll();
    // A weak pointer lets the test watch the handle without keeping it open; a shared one would
    // stop it from ever expiring.
    const std::weak_ptr<HidDevice> first = link.CommandHandle(MouseVariant::Mouse10800);
    link.FindMice();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(link.IsConnected(MouseVariant::Mouse10800));

    const std::weak_ptr<HidDevice> second = link.CommandHandle(MouseVariant::Mouse10800);
    sim.Unplug(SimDevice::Mouse10800);
    link.FindMice();
    EXPECT_FALSE(link.IsConnected(MouseVariant::Mouse10800));
    EXPECT_TRUE(second.expired());
    // After a failed search the caller gets an empty pointer, not the old handle.
    EXPECT_FALSE(link.CommandHandle(MouseVariant::Mouse10800));
}

TEST_F(DeviceLinkTest, AHandleInUseOutlivesItsReplacement)
{
    Plug(SimDevice::Mouse10800);
    link.FindAll();
    const UploadTargets t = link.Targets();  // an upload holds these
    link.FindMice();
    uint8_t query[9] = {0, 0x87, 0, 0, 0, 0, 0, 0, 0x78};
    // The search has replaced the handle inside link, but the copy in t keeps the old one open, so
    // an upload in progress is not cut off.
    EXPECT_TRUE(t.command10800->SetFeatureReport(query, 9));
}

TEST_F(DeviceLinkTest, FirmwareGateBoundaries)
{
    struct Case {
        const char* name;
        bool with10800, with3360;
        uint16_t v10800, v3360;
        FirmwareVerdict verdict;
    };
    // The lowest passing versions are 0x0302 for the 10800 and 0x0107 for the 3360. Version 0
    // passes although 1 is too old, so zero is not compared with the limit.
    const Case cases[] = {
        {"10800 0x0301", true, false, 0x0301, 0, FirmwareVerdict::TooOld},
        {"10800 0x0302", true, false, 0x0302, 0, FirmwareVerdict::Pass},
        {"10800 1", true, false, 1, 0, FirmwareVerdict::TooOld},
        {"10800 0", true, false, 0, 0, FirmwareVerdict::Pass},
        {"3360 0x0106", false, true, 0, 0x0106, FirmwareVerdict::TooOld},
        {"3360 0x0107", false, true, 0, 0x0107, FirmwareVerdict::Pass},
        {"3360 0", false, true, 0, 0, FirmwareVerdict::Pass},
        // With both, the 3360 variant alone decides.
        {"both, old 10800", true, true, 0x0200, 0x0107, FirmwareVerdict::Pass},
        {"both, old 3360", true, true, 0x0400, 0x0100, FirmwareVerdict::TooOld},
        {"none", false, false, 0x0100, 0x0100, FirmwareVerdict::Pass},
    };
    for (const Case& c : cases) {
        // A fresh backend and link per row keep devices and versions from carrying over. Both
        // versions are set even for an unplugged mouse, so the last row shows that an old version
        // counts only when its mouse is connected.
        VirtualHidBackend backend(clock);
        backend.SetFirmwareVersion(SimDevice::Mouse10800, c.v10800);
        backend.SetFirmwareVersion(SimDevice::Mouse3360, c.v3360);
        if (c.with10800)
            backend.Plug(SimDevice::Mouse10800);
        if (c.with3360)
            backend.Plug(SimDevice::Mouse3360);
        DeviceLink l(backend);
        l.FindAll();
        EXPECT_EQ(CheckFirmware(l, {}), c.verdict) << c.name;
        // A running programmer outranks every other verdict, even with no mouse connected. The
        // empty function above leaves that check out.
        EXPECT_EQ(CheckFirmware(l, [] { return true; }), FirmwareVerdict::ProgrammerRunning)
            << c.name;
    }
}

}  // namespace
}  // namespace brevak::test
