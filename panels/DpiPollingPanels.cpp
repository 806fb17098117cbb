/*
 * Creates the panels of sections 1 and 4 as children of the given parent; null for other sections
 * lets the caller try another factory.
 */
#include "panels/CDlgDPISetting.h"
#include "panels/CDlgUSBReportRate.h"
#include "panels/ColumnLayout.h"

namespace brevak {

SettingsPanel* MakeDpiPollingPanel(int section, const SettingsPanelContext& context,
                                   QWidget* parent)
{
    switch (section) {
        case kDpiSection:
            return new CDlgDPISetting(context, parent);
        case kPollingSection:
            return new CDlgUSBReportRate(context, parent);
        default:
            return nullptr;
    }
}

}  // namespace brevak
