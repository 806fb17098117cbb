#include "app/WindowPanels.h"

namespace brevak {

std::unique_ptr<SettingsColumnCalls> MakeSettingsColumn(const WindowPanelsContext&)
{
    return std::make_unique<NullSettingsColumn>();
}

}  // namespace brevak
