#include "app/WindowPanels.h"

namespace brevak {

std::unique_ptr<ButtonMenuCalls> MakeButtonMenu(const WindowPanelsContext&)
{
    return std::make_unique<NullButtonMenu>();
}

}  // namespace brevak
