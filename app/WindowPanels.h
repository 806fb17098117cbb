// The real PanelsHost: the four window groups, each made by its own factory in its own file
// (app/WindowPanelsColumn.cpp, ...Buttons.cpp, ...Macros.cpp, ...Profiles.cpp), joined here.
#pragma once

#include <memory>

#include "app/PanelsHost.h"

namespace brevak {

class AppServices;
class CMouseConfigurationDlg;
class SkinImages;

// What the factories may borrow; all of it outlives the panels.
struct WindowPanelsContext {
    CMouseConfigurationDlg& window;
    AppServices& services;
    SkinImages& skins;
};

std::unique_ptr<SettingsColumnCalls> MakeSettingsColumn(const WindowPanelsContext& context);
std::unique_ptr<ButtonMenuCalls> MakeButtonMenu(const WindowPanelsContext& context);
std::unique_ptr<MacroManagerCalls> MakeMacroManager(const WindowPanelsContext& context);
std::unique_ptr<ProfileListCalls> MakeProfileList(const WindowPanelsContext& context);

// Forwards each call to its group.
class WindowPanels final : public PanelsHost {
public:
    WindowPanels(std::unique_ptr<SettingsColumnCalls> column,
                 std::unique_ptr<ButtonMenuCalls> buttons,
                 std::unique_ptr<MacroManagerCalls> macros,
                 std::unique_ptr<ProfileListCalls> profiles);

    void CollapseAll() override { column_->CollapseAll(); }
    void RefreshPanels() override { column_->RefreshPanels(); }
    void SetPadPresent(bool present) override { column_->SetPadPresent(present); }
    void PlaceHeaders() override { column_->PlaceHeaders(); }
    void SetFineScale(bool fine) override { column_->SetFineScale(fine); }
    void CopyDpiCaptions() override { buttons_->CopyDpiCaptions(); }
    void RunButtonFunctionMenu(int button, QPoint globalPos, SettingsRecord& working,
                               std::string& caption) override
    {
        buttons_->RunButtonFunctionMenu(button, globalPos, working, caption);
    }
    bool RunMacroManager(const ButtonCaptions& captions, SettingsRecord& working) override
    {
        return macros_->RunMacroManager(captions, working);
    }
    void CloseMacroManager() override { macros_->CloseMacroManager(); }
    bool IsProfileListOpen() const override { return profiles_->IsProfileListOpen(); }
    void OpenProfileList(int lastSwitchedProfile) override
    {
        profiles_->OpenProfileList(lastSwitchedProfile);
    }
    void CloseProfileList() override { profiles_->CloseProfileList(); }

    SettingsColumnCalls& Column() { return *column_; }
    ButtonMenuCalls& Buttons() { return *buttons_; }
    MacroManagerCalls& Macros() { return *macros_; }
    ProfileListCalls& Profiles() { return *profiles_; }

private:
    std::unique_ptr<SettingsColumnCalls> column_;
    std::unique_ptr<ButtonMenuCalls> buttons_;
    std::unique_ptr<MacroManagerCalls> macros_;
    std::unique_ptr<ProfileListCalls> profiles_;
};

// The four groups of the running program, made by their factories.
std::unique_ptr<PanelsHost> MakeWindowPanels(const WindowPanelsContext& context);

}  // namespace brevak
