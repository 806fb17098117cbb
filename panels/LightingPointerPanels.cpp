/*
 * Creates the panels of sections 2, 3 and 5 to 8 as children of the given parent, and returns null
 * for other numbers.
 */
#include "panels/CDlgAngleSnap.h"
#include "panels/CDlgDoubleClick.h"
#include "panels/CDlgLighting.h"
#include "panels/CDlgMouseSpeed.h"
#include "panels/CDlgMouseWheelSpeed.h"
#include "panels/SettingsPanel.h"

namespace brevak {

SettingsPanel* MakeLightingPointerPanel(int section, const SettingsPanelContext& context,
                                        QWidget* parent)
{
    // These numbers must follow the column's order; 3 has to stay equal to kPadSection in
    // ColumnLayout.h.
    switch (section) {
        case 2:
            return new CDlgLighting(context, parent);
        case 3:
            return new CDlgLightingPad(context, parent);
        case 5:
            return new CDlgMouseSpeed(context, parent);
        case 6:
            return new CDlgDoubleClick(context, parent);
        case 7:
            return new CDlgMouseWheelSpeed(context, parent);
        case 8:
            return new CDlgAngleSnap(context, parent);
        default:
            return nullptr;
    }
}

}  // namespace brevak
