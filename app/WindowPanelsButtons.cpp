#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/WindowPanels.h"
#include "macro/MacroFile.h"
#include "panels/ButtonFunctionMenu.h"

namespace brevak {

std::unique_ptr<ButtonMenuCalls> MakeButtonMenu(const WindowPanelsContext& context)
{
    CMouseConfigurationDlg& window = context.window;
    AppServices& services = context.services;
    auto menu = std::make_unique<ButtonFunctionMenu>(ButtonMenuContext{
        &window, window.Language(), context.skins, [&window] { return window.CaptionFont(); },
        [&services] {
            // Read at each opening: the macro manager may have changed the file meanwhile.
            MacroFile file(services.Ini(), services.Profiles().MacroFilePath());
            return file.ReadNames(kMacroSlotCount);
        }});
    // The window's highlight goes as soon as the menu closes, before a dialog opens.
    menu->SetMenuClosedHandler([&window] { window.ClearButtonSelection(); });
    return menu;
}

}  // namespace brevak
