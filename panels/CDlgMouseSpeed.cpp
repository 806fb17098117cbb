/*
 * Hands the shared dial its record field and pointer setting, nothing more.
 */
#include "panels/CDlgMouseSpeed.h"

namespace brevak {

CDlgMouseSpeed::CDlgMouseSpeed(const SettingsPanelContext& context, QWidget* parent)
    : SpeedDialPanel(context, &SettingsRecord::pointerSpeed, PointerSetting::Speed, parent)
{
}

}  // namespace brevak
