#include "panels/SettingsPanel.h"

namespace brevak {

SettingsPanel* MakeLightingPointerPanel(int, const SettingsPanelContext&, QWidget*)
{
    return nullptr;
}

}  // namespace brevak
