// The half-ring speed dial that the pointer-speed and double-click panels share: codes 1..11
// from the left end (slow) over the top (7) to the right end (fast).
#pragma once

#include <cstdint>
#include <optional>

#include "device/PointerSettings.h"
#include "panels/SkinnedPanel.h"
#include "skin/FocusableParts.h"

namespace brevak {

// The code a click at p (panel coordinates) picks; nullopt below the dial's centre line or off
// the ring.
std::optional<int> SpeedDialCodeAt(QPoint p);
// The code a left click at p leaves stored when the dial holds `current`: the ring's code, or
// `current` clamped into 1..11 elsewhere above the centre line; nullopt below it (ignored).
std::optional<int> SpeedDialClick(QPoint p, int current);

class SpeedDialPanel : public SkinnedPanel, public FocusableParts {
public:
    void RefreshFromRecord() override { update(); }

    // The dial, as one value 1..11.
    int AccessiblePartCount() const override { return 1; }
    AccessiblePart DescribePart(int index) const override;
    void SetPartValue(int index, double code) override;

protected:
    // field: the record byte the dial edits; setting: what the desktop must take for it to work.
    SpeedDialPanel(const SettingsPanelContext& context, uint8_t SettingsRecord::*field,
                   PointerSetting setting, QWidget* parent);

    void PaintContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetCode(int code);

    uint8_t SettingsRecord::*field_;
    PointerSetting setting_;
};

}  // namespace brevak
