// The main window's way to the windows that live inside it: the settings column and its panels,
// the button-function menu, the macro manager and the profile list. Each group of calls is its
// own interface, so that each window is built, owned and tested on its own.
#pragma once

#include <QPoint>
#include <string>

#include "panels/ButtonMenuCalls.h"
#include "profile/PanelHost.h"
#include "profile/SettingsRecord.h"

class QWidget;

namespace brevak {

// The settings column (right column) with its panels.
class SettingsColumnCalls {
public:
    virtual ~SettingsColumnCalls() = default;
    virtual void CollapseAll() = 0;
    virtual void RefreshPanels() = 0;
    virtual void SetPadPresent(bool present) = 0;
    virtual void PlaceHeaders() = 0;
    // The DPI panel's scale: fine for the 3360 variant.
    virtual void SetFineScale(bool fine) = 0;
};

// The macro manager window.
class MacroManagerCalls {
public:
    virtual ~MacroManagerCalls() = default;
    // Runs the macro manager modally with the seven button captions. True when it ended with OK;
    // then its twelve macro slots are in `working`.
    virtual bool RunMacroManager(const ButtonCaptions& captions, SettingsRecord& working) = 0;
    // Ends a running manager as Cancel would (shut-down, device removal); no-op when none runs.
    virtual void CloseMacroManager() = 0;
};

// The profile list in the left column.
class ProfileListCalls {
public:
    virtual ~ProfileListCalls() = default;
    virtual bool IsProfileListOpen() const = 0;
    virtual void OpenProfileList(int lastSwitchedProfile) = 0;
    virtual void CloseProfileList() = 0;
};

class PanelsHost : public SettingsColumnCalls,
                   public ButtonMenuCalls,
                   public MacroManagerCalls,
                   public ProfileListCalls {};

// Stand-ins for a window that is not there (tests, and a group not built yet): every call does
// nothing, and nothing is ever open.
class NullSettingsColumn final : public SettingsColumnCalls {
public:
    void CollapseAll() override {}
    void RefreshPanels() override {}
    void SetPadPresent(bool) override {}
    void PlaceHeaders() override {}
    void SetFineScale(bool) override {}
};

class NullMacroManager final : public MacroManagerCalls {
public:
    bool RunMacroManager(const ButtonCaptions&, SettingsRecord&) override { return false; }
    void CloseMacroManager() override {}
};

class NullProfileList final : public ProfileListCalls {
public:
    bool IsProfileListOpen() const override { return false; }
    void OpenProfileList(int) override {}
    void CloseProfileList() override {}
};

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
