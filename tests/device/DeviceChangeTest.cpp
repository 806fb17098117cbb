/*
 * Checks which window calls OnDeviceChange makes, and in what order, as simulated mice and pads
 * come and go. Plugging or unplugging a device in sim runs the callback installed in SetUp, which
 * hands OnDeviceChange an arrival or a removal together with the shared link and a
 * RecordingWindow. The window turns each call into a string, and the tests compare the whole list,
 * so an extra or reordered call fails as surely as a missing one. Tests about a later step clear
 * the list first.
 */
#include <gtest/gtest.h>

#include "SimFixture.h"
#include "device/DeviceChange.h"

namespace brevak::test {
namespace {

// Records what the handler asks of the window, in order.
class RecordingWindow : public DeviceWindow {
public:
    void PostDeviceEvent(int code) override { calls.push_back("event " + std::to_string(code)); }
    void HideWindow() override { calls.push_back("hide"); }
    void CloseMacroEditor() override { calls.push_back("close macro editor"); }
    void AddTrayIcon() override { calls.push_back("tray add"); }
    void RemoveTrayIcon() override { calls.push_back("tray remove"); }
    void SetFineScale(bool fine) override { calls.push_back(fine ? "fine 1" : "fine 0"); }
    void ClearDeviceImage() override { calls.push_back("clear image"); }
    void LoadProfileAndTexts() override { calls.push_back("load profile"); }
    void ResumeListener(MouseVariant v) override
    {
        // A value other than Mouse10800 is logged as 3360.
        calls.push_back(v == MouseVariant::Mouse10800 ? "resume 10800" : "resume 3360");
    }
    void CollapseAll() override { calls.push_back("collapse"); }
    void SetPadPresent(bool present) override { calls.push_back(present ? "pad 1" : "pad 0"); }
    void PlaceHeaders() override { calls.push_back("place"); }
    void RunFirmwareGate() override { calls.push_back("firmware gate"); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class DeviceChangeTest : public SimFixture {
protected:
    void SetUp() override
    {
        // The SimDevice argument is dropped, so the handler can tell which device changed only
        // from the interface name.
        sim.SetPlugCallback([this](SimDevice, bool plugged, const std::string& name) {
            OnDeviceChange(link, window, plugged ? kDeviceArrival : kDeviceRemoveComplete,
                           kDeviceTypeInterface, name);
        });
    }
    RecordingWindow window;
};

TEST_F(DeviceChangeTest, ArrivalReloadsButDoesNotShow)
{
    Plug(SimDevice::Mouse10800);
    EXPECT_TRUE(link.IsConnected(MouseVariant::Mouse10800));
    EXPECT_EQ(window.calls, (Calls{"event 14", "clear image", "load profile", "resume 10800",
                                   "fine 0", "tray add", "firmware gate"}));
}

TEST_F(DeviceChangeTest, BothVariantsEndOnTheStandardScale)
{
    Plug(SimDevice::Mouse3360);
    window.calls.clear();
    Plug(SimDevice::Mouse10800);
    // An arrival resumes both listeners, not just the new one, and sets the scale once per mouse:
    // fine 1 for the 3360, then fine 0 for the 10800. The last call wins, so this order is what
    // leaves the standard scale in force.
    EXPECT_EQ(window.calls,
              (Calls{"event 14", "clear image", "load profile", "resume 10800", "resume 3360",
                     "fine 1", "fine 0", "tray add", "firmware gate"}));
}

TEST_F(DeviceChangeTest, RemovingTheOnlyMouseHidesEverything)
{
    Plug(SimDevice::Mouse10800);
    window.calls.clear();
    sim.Unplug(SimDevice::Mouse10800);
    // The callback has already run inside Unplug, so link is up to date without a search here.
    EXPECT_FALSE(link.IsConnected(MouseVariant::Mouse10800));
    EXPECT_EQ(window.calls, (Calls{"event 15", "hide", "close macro editor", "tray remove"}));
}

TEST_F(DeviceChangeTest, RemovingOneOfTwoKeepsTheIcon)
{
    Plug(SimDevice::Mouse10800);
    Plug(SimDevice::Mouse3360);
    window.calls.clear();
    sim.Unplug(SimDevice::Mouse10800);
    // Event 15 and the hiding belong to the loss of the last mouse. Here the 3360 stays, which
    // also explains fine 1.
    EXPECT_EQ(window.calls, (Calls{"tray add", "fine 1"}));
}

TEST_F(DeviceChangeTest, AMouseThatCannotBeOpenedCountsAsAbsent)
{
    // Must come before Plug, because the arrival is handled, and the mouse looked for, during that
    // call.
    sim.SetAccessDenied(SimDevice::Mouse10800, true);
    Plug(SimDevice::Mouse10800);
    // With no mouse opened there is no event 14 and no profile load, yet the firmware gate still
    // runs, unlike after a removal.
    EXPECT_EQ(window.calls, (Calls{"hide", "tray remove", "firmware gate"}));
    EXPECT_FALSE(link.PermissionDeniedPaths().empty());
}

TEST_F(DeviceChangeTest, PadBranch)
{
    Plug(SimDevice::Pad);
    EXPECT_TRUE(link.PadConnected());
    EXPECT_EQ(window.calls, (Calls{"collapse", "pad 1", "place"}));
    window.calls.clear();
    sim.Unplug(SimDevice::Pad);
    EXPECT_FALSE(link.PadConnected());
    EXPECT_EQ(window.calls, (Calls{"collapse", "pad 0", "place"}));
}

TEST_F(DeviceChangeTest, NamesAndEventsThatAreNotOurs)
{
    Plug(SimDevice::Mouse10800);
    window.calls.clear();
    // The first two rows fail on the name, the third only on the type and the last only on the
    // event code, so one mismatch is enough to be ignored.
    const struct {
        uint32_t event, type;
        std::string name;
    } cases[] = {
        {kDeviceArrival, kDeviceTypeInterface, DeviceChangeName(0x046D, 0xC077)},
        {kDeviceArrival, kDeviceTypeInterface, "vid_04d9&pid_a11d"},  // neither spelling
        {kDeviceArrival, 3, DeviceChangeName(kVendorId, kProduct10800)},
        {0x8001, kDeviceTypeInterface, DeviceChangeName(kVendorId, kProduct10800)},
    };
    for (const auto& c : cases) OnDeviceChange(link, window, c.event, c.type, c.name);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(link.IsConnected(MouseVariant::Mouse10800));
    // The lower-case spelling the system also uses is ours.
    OnDeviceChange(link, window, kDeviceRemoveComplete, kDeviceTypeInterface,
                   "\\\\?\\HID#Vid_04d9&Pid_a1dc&MI_01");
    // The 10800 is still plugged in, so this removal takes the path that keeps the icon and sets
    // its scale.
    EXPECT_EQ(window.calls, (Calls{"tray add", "fine 0"}));
}

}  // namespace
}  // namespace brevak::test
