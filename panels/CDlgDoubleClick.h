// The double-click speed panel: the speed dial on `doubleClickSpeed`.
#pragma once

#include "panels/SpeedDialPanel.h"

namespace brevak {

class CDlgDoubleClick : public SpeedDialPanel {
public:
    CDlgDoubleClick(const SettingsPanelContext& context, QWidget* parent);
    int Section() const override { return 6; }
};

}  // namespace brevak
