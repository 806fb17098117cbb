/*
 * Checks the translation of udev events in two layers, then the monitor itself.
 * DeviceNameFromDevpath and UdevEventFrom are pure functions, so tables of strings cover them
 * without a daemon. The UdevMonitor tests depend on whether the udev control file exists: a
 * made-up path forces the unavailable state, and the default path must agree with the machine the
 * test runs on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/hid/UdevMonitor.h"

namespace brevak {
namespace {

TEST(UdevMonitorTest, DeviceNameCarriesTheIdsOfTheEventsDevpath)
{
    struct Case {
        const char* devpath;
        std::optional<std::string> name;
    };
    // The ids come out in upper case whatever the path uses, as 04d9:a1c9 shows. The hidraw part
    // is appended only when the path has one, but a hidraw part alone, without a folder carrying
    // the ids, gives no name.
    const Case cases[] = {
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1/0003:04D9:A11D.0007/hidraw/hidraw3",
         "HID\\VID_04D9&PID_A11D\\hidraw3"},
        {"/devices/pci0000:00/usb1/1-4/1-4:1.0/0003:04d9:a1c9.000A/hidraw/hidraw12",
         "HID\\VID_04D9&PID_A1C9\\hidraw12"},
        {"/devices/virtual/misc/uhid/0003:04D9:A1DC.0001", "HID\\VID_04D9&PID_A1DC"},
        {"/devices/pci0000:00/usb1/1-2/1-2:1.1/hidraw/hidraw3", std::nullopt},
        {"/devices/0003:04D9:A11D/hidraw/hidraw3", std::nullopt},       // no instance number
        {"/devices/0003:04D9:A11G.0001/hidraw/hidraw3", std::nullopt},  // not hex
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devpath);
        EXPECT_EQ(DeviceNameFromDevpath(c.devpath), c.name);
    }
}

TEST(UdevMonitorTest, AddAndRemoveOfHidNodesBecomeEventsAndAllElseIsDropped)
{
    constexpr const char* kNode =
        "/devices/pci0000:00/usb1/1-2/1-2:1.1/0003:04D9:A11D.0007/hidraw/hidraw3";
    constexpr const char* kName = "HID\\VID_04D9&PID_A11D\\hidraw3";
    struct Case {
        const char* action;
        const char* devpath;
        std::optional<bool> arrived;  // nullopt: no event
    };
    // Actions match exactly and with case, so "Add" is dropped. Either argument may be null, as
    // libudev's getters return null for an absent value.
    const Case cases[] = {
        {"add", kNode, true},
        {"remove", kNode, false},
        {"change", kNode, std::nullopt},
        {"bind", kNode, std::nullopt},
        {"Add", kNode, std::nullopt},
        {nullptr, kNode, std::nullopt},
        {"add", nullptr, std::nullopt},
        {"remove", "/devices/pci0000:00/usb1/1-2/1-2:1.1/hidraw/hidraw3", std::nullopt},
    };
    for (const Case& c : cases) {
        // A std::string can't be built from a null pointer, so null arguments get a placeholder in
        // the trace.
        SCOPED_TRACE(std::string(c.action ? c.action : "(none)") + " " +
                     (c.devpath ? c.devpath : "(none)"));
        const std::optional<UdevEvent> event = UdevEventFrom(c.action, c.devpath);
        // Must stop the test on a mismatch, since c.arrived is dereferenced below whenever an
        // event exists.
        ASSERT_EQ(event.has_value(), c.arrived.has_value());
        if (event) {
            EXPECT_EQ(event->arrived, *c.arrived);
            EXPECT_EQ(event->name, kName);
        }
    }
}

TEST(UdevMonitorTest, WithoutTheDaemonStartSaysWhyAndNothingIsReceived)
{
    UdevMonitor monitor("/nonexistent/udev/control");
    EXPECT_FALSE(monitor.Start());
    EXPECT_FALSE(monitor.UnavailableReason().empty());
    EXPECT_EQ(monitor.Fd(), -1);
    // Receive must tolerate a monitor that never started and has no descriptor to read from.
    EXPECT_FALSE(monitor.Receive());
}

TEST(UdevMonitorTest, StartListensExactlyWhenTheDaemonRuns)
{
    // Decides the expected result at run time, so the test holds both on a desktop and in a
    // container without udev.
    const bool daemon = ::access("/run/udev/control", F_OK) == 0;
    UdevMonitor monitor;
    ASSERT_EQ(monitor.Start(), daemon);
    EXPECT_EQ(monitor.UnavailableReason().empty(), daemon);
    EXPECT_EQ(monitor.Fd() >= 0, daemon);
}

}  // namespace
}  // namespace brevak
