/*
 * Reacts to plugging and unplugging by searching for the devices again and bringing the window in
 * line with the result. OnDeviceChange filters the event, recognises the device by the ids in its
 * name and passes mouse events to MouseArrived or MouseRemoved, while the pad is handled in place.
 * The event only starts the work: what is shown depends on the connection state that DeviceLink
 * reports after the search.
 */
#include "device/DeviceChange.h"

#include <cstdio>

#include "platform/Trace.h"

namespace brevak {
namespace {

bool Contains(const std::string& name, const char* part)
{
    return name.find(part) != std::string::npos;
}

bool NamesMouse(const std::string& name)
{
    // Case-sensitive: the system writes the ids in one of these two spellings.
    return Contains(name, "Vid_04d9&Pid_a11d") || Contains(name, "VID_04D9&PID_A11D") ||
           Contains(name, "Vid_04d9&Pid_a1dc") || Contains(name, "VID_04D9&PID_A1DC");
}

bool NamesPad(const std::string& name)
{
    return Contains(name, "Vid_04d9&Pid_a1c9") || Contains(name, "VID_04D9&PID_A1C9");
}

// The order decides when both variants are connected: true is set first and then overwritten with
// false. With neither connected the window keeps its scale.
void SetFineScaleFromLink(const DeviceLink& link, DeviceWindow& window)
{
    // Both connected ends at the standard scale: the 10800 variant's row is the one uploaded.
    if (link.IsConnected(MouseVariant::Mouse3360))
        window.SetFineScale(true);
    if (link.IsConnected(MouseVariant::Mouse10800))
        window.SetFineScale(false);
}

void MouseRemoved(DeviceLink& link, DeviceWindow& window)
{
    // One variant may remain when the other is unplugged, so the search decides whether the window
    // is hidden.
    link.FindMice();
    if (!link.AnyMouseConnected()) {
        Trace("The system did not detect the Brevak-10800dpi.");
        window.PostDeviceEvent(kDeviceEventMissing);
        window.HideWindow();
        window.CloseMacroEditor();
        window.RemoveTrayIcon();
        return;
    }
    window.AddTrayIcon();
    SetFineScaleFromLink(link, window);
}

void MouseArrived(DeviceLink& link, DeviceWindow& window)
{
    link.FindMice();
    if (!link.AnyMouseConnected()) {
        window.HideWindow();
        link.SetConnected(MouseVariant::Mouse10800, false);
        link.SetConnected(MouseVariant::Mouse3360, false);
        window.RemoveTrayIcon();
        window.RunFirmwareGate();
        return;
    }
    window.PostDeviceEvent(kDeviceEventFound);
    window.ClearDeviceImage();
    window.LoadProfileAndTexts();
    // A listener is resumed only for a variant whose listening and command collections were both
    // opened by FindMice.
    for (MouseVariant v : {MouseVariant::Mouse10800, MouseVariant::Mouse3360})
        if (link.IsConnected(v))
            window.ResumeListener(v);
    SetFineScaleFromLink(link, window);
    window.AddTrayIcon();
    window.RunFirmwareGate();
}

}  // namespace

void OnDeviceChange(DeviceLink& link, DeviceWindow& window, uint32_t event, uint32_t deviceType,
                    const std::string& deviceName)
{
    if ((event != kDeviceArrival && event != kDeviceRemoveComplete) ||
        deviceType != kDeviceTypeInterface)
        return;
    if (NamesMouse(deviceName)) {
        if (event == kDeviceRemoveComplete)
            MouseRemoved(link, window);
        else
            MouseArrived(link, window);
    }
    if (NamesPad(deviceName)) {
        // Arrival and removal share this path because the search result, not the event, says
        // whether the pad is present.
        const bool present = link.FindPad();
        link.SetPadConnected(present);
        window.CollapseAll();
        window.SetPadPresent(present);
        window.PlaceHeaders();
    }
}

std::string DeviceChangeName(uint16_t vendorId, uint16_t productId)
{
    // Four padded upper-case digits match the spelling NamesMouse and NamesPad look for: 0x04D9
    // and 0xA11D give VID_04D9&PID_A11D, 17 characters plus the terminator.
    char name[64];
    std::snprintf(name, sizeof name, "VID_%04X&PID_%04X", vendorId, productId);
    return name;
}

}  // namespace brevak
