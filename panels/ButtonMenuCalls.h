// The main window's way to the function menu of its seven button drop-downs.
#pragma once

#include <QPoint>
#include <string>

#include "profile/SettingsRecord.h"

namespace brevak {

// The function menu of the seven button drop-downs.
class ButtonMenuCalls {
public:
    virtual ~ButtonMenuCalls() = default;
    // Start-up: the three DPI captions of the language table into the button-function captions.
    virtual void CopyDpiCaptions() = 0;
    // Opens the button-function menu of `button` (0..6) at `globalPos`; returns when it closed.
    // The chosen function is written into `working`; the new caption, if any, is returned
    // through `caption` (unchanged when nothing was chosen).
    virtual void RunButtonFunctionMenu(int button, QPoint globalPos, SettingsRecord& working,
                                       std::string& caption) = 0;
};

// A stand-in for a menu that is not there: every call does nothing.
class NullButtonMenu final : public ButtonMenuCalls {
public:
    void CopyDpiCaptions() override {}
    void RunButtonFunctionMenu(int, QPoint, SettingsRecord&, std::string&) override {}
};

}  // namespace brevak
