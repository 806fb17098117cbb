#include "panels/SettingsPanel.h"

namespace brevak {

SettingsPanel* MakeDpiPollingPanel(int, const SettingsPanelContext&, QWidget*)
{
    return nullptr;
}

}  // namespace brevak
