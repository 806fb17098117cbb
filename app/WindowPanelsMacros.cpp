#include "app/WindowPanels.h"

namespace brevak {

std::unique_ptr<MacroManagerCalls> MakeMacroManager(const WindowPanelsContext&)
{
    return std::make_unique<NullMacroManager>();
}

}  // namespace brevak
