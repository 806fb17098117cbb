// The pointer speed panel: the speed dial on `pointerSpeed`.
#pragma once

#include "panels/SpeedDialPanel.h"

namespace brevak {

class CDlgMouseSpeed : public SpeedDialPanel {
public:
    CDlgMouseSpeed(const SettingsPanelContext& context, QWidget* parent);
    int Section() const override { return 5; }
};

}  // namespace brevak
