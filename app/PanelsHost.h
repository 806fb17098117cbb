// The main window's way to the windows that later work puts into it: the advanced settings
// container and its panels, the button-function menu, the macro manager and the profile list.
#pragma once

#include <QPoint>

#include "profile/PanelHost.h"
#include "profile/SettingsRecord.h"

class QWidget;

namespace brevak {

class PanelsHost {
public:
    virtual ~PanelsHost() = default;

    // The advanced settings container (right column).
    virtual void CollapseAll() = 0;
    virtual void RefreshPanels() = 0;
    virtual void SetPadPresent(bool present) = 0;
    virtual void PlaceHeaders() = 0;
    // The DPI panel's scale: fine for the 3360 variant.
    virtual void SetFineScale(bool fine) = 0;
    // Start-up: the three DPI captions of the language table into the button-function captions.
    virtual void CopyDpiCaptions() = 0;

    // Opens the button-function menu of `button` (0..6) at `globalPos`; returns when it closed.
    // The chosen function is written into `working`; the new caption, if any, is returned
    // through `caption` (unchanged when nothing was chosen).
    virtual void RunButtonFunctionMenu(int button, QPoint globalPos, SettingsRecord& working,
                                       std::string& caption) = 0;

    // Runs the macro manager modally with the seven button captions. True when it ended with OK;
    // then its twelve macro slots are in `working`.
    virtual bool RunMacroManager(const ButtonCaptions& captions, SettingsRecord& working) = 0;
    virtual void CloseMacroManager() = 0;

    // The profile list in the left column.
    virtual bool IsProfileListOpen() const = 0;
    virtual void OpenProfileList(int lastSwitchedProfile) = 0;
    virtual void CloseProfileList() = 0;
};

// Until those windows exist: every call does nothing, and nothing is ever open.
class NullPanelsHost final : public PanelsHost {
public:
    void CollapseAll() override {}
    void RefreshPanels() override {}
    void SetPadPresent(bool) override {}
    void PlaceHeaders() override {}
    void SetFineScale(bool) override {}
    void CopyDpiCaptions() override {}
    void RunButtonFunctionMenu(int, QPoint, SettingsRecord&, std::string&) override {}
    bool RunMacroManager(const ButtonCaptions&, SettingsRecord&) override { return false; }
    void CloseMacroManager() override {}
    bool IsProfileListOpen() const override { return false; }
    void OpenProfileList(int) override {}
    void CloseProfileList() override {}
};

}  // namespace brevak
