#include "app/WindowPanels.h"

namespace brevak {

std::unique_ptr<ProfileListCalls> MakeProfileList(const WindowPanelsContext&)
{
    return std::make_unique<NullProfileList>();
}

}  // namespace brevak
