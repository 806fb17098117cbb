// What device arrival and removal ask of the main window; the window implements it.
#pragma once

#include "device/DeviceIds.h"

namespace brevak {

// Every call comes from the thread that handles device changes (the UI thread).
class DeviceWindow {
public:
    virtual ~DeviceWindow() = default;
    // Queues device event 14 (mouse found) or 15 (no mouse left) for the window's own handler.
    virtual void PostDeviceEvent(int code) = 0;
    virtual void HideWindow() = 0;
    virtual void CloseMacroEditor() = 0;
    virtual void AddTrayIcon() = 0;
    virtual void RemoveTrayIcon() = 0;
    // The DPI panel's scale: fine (3360 variant) or standard.
    virtual void SetFineScale(bool fine) = 0;
    // Clears the device image and copies its profile byte into the working copy.
    virtual void ClearDeviceImage() = 0;
    // Load current profile, then read the profile texts.
    virtual void LoadProfileAndTexts() = 0;
    virtual void ResumeListener(MouseVariant variant) = 0;
    // The advanced settings container: collapse all, show or hide the pad section, re-place.
    virtual void CollapseAll() = 0;
    virtual void SetPadPresent(bool present) = 0;
    virtual void PlaceHeaders() = 0;
    // Runs the firmware version gate (CheckFirmware and, when too old, the question).
    virtual void RunFirmwareGate() = 0;
};

}  // namespace brevak
