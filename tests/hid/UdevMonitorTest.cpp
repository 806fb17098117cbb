#include <gtest/gtest.h>

#include "platform/hid/UdevMonitor.h"

namespace brevak {
namespace {

TEST(UdevMonitorTest, DeviceNameCarriesTheIdsOfTheEventsDevpath)
{
    struct Case {
        const char* devpath;
        std::optional<std::string> name;
    };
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

TEST(UdevMonitorTest, WithoutAStartedMonitorNothingIsReceived)
{
    UdevMonitor monitor;
    EXPECT_EQ(monitor.Fd(), -1);
    EXPECT_FALSE(monitor.Receive());
    if (!monitor.Start())
        EXPECT_FALSE(monitor.UnavailableReason().empty());
    else
        EXPECT_GE(monitor.Fd(), 0);
}

}  // namespace
}  // namespace brevak
