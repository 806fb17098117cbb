/*
 * Only configures the shared dial: the member pointer selects the record field it edits.
 */
#include "panels/CDlgDoubleClick.h"

namespace brevak {

CDlgDoubleClick::CDlgDoubleClick(const SettingsPanelContext& context, QWidget* parent)
    : SpeedDialPanel(context, &SettingsRecord::doubleClickSpeed, PointerSetting::DoubleClick,
                     parent)
{
}

}  // namespace brevak
