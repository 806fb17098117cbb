/*
 * Joins the four groups into one host that owns them. A group passed as null is replaced by its
 * Null object, so the forwarding methods can dereference their pointers unchecked.
 */
#include "app/WindowPanels.h"

namespace brevak {

WindowPanels::WindowPanels(std::unique_ptr<SettingsColumnCalls> column,
                           std::unique_ptr<ButtonMenuCalls> buttons,
                           std::unique_ptr<MacroManagerCalls> macros,
                           std::unique_ptr<ProfileListCalls> profiles)
    : column_(column ? std::move(column) : std::make_unique<NullSettingsColumn>()),
      buttons_(buttons ? std::move(buttons) : std::make_unique<NullButtonMenu>()),
      macros_(macros ? std::move(macros) : std::make_unique<NullMacroManager>()),
      profiles_(profiles ? std::move(profiles) : std::make_unique<NullProfileList>())
{
}

std::unique_ptr<PanelsHost> MakeWindowPanels(const WindowPanelsContext& context)
{
    // The order in which these arguments are evaluated is unspecified, so no factory may rely on
    // another having run.
    return std::make_unique<WindowPanels>(MakeSettingsColumn(context), MakeButtonMenu(context),
                                          MakeMacroManager(context), MakeProfileList(context));
}

}  // namespace brevak
