// The lighting panels: effect options with their bars, and the colour swatches, for the mouse
// (CDlgLighting) or the pad (CDlgLightingPad). They edit the working copy only.
#pragma once

#include <QColor>
#include <functional>
#include <optional>
#include <vector>

#include "panels/SkinnedPanel.h"
#include "skin/FocusableParts.h"
#include "profile/LightingRules.h"

namespace brevak {

class CDMarker;

class CDlgLighting : public SkinnedPanel, public FocusableParts {
public:
    // Asks the user for a colour, starting at the given one; nullopt when cancelled.
    using ColorChooser = std::function<std::optional<QColor>(const QColor& initial)>;

    CDlgLighting(const SettingsPanelContext& context, QWidget* parent)
        : CDlgLighting(LightingTarget::Mouse, context, parent)
    {
    }

    int Section() const override;
    // Re-reads effect, bar values and colours; writes nothing.
    void RefreshFromRecord() override;

    // The operation behind a click on an option row.
    void SelectEffect(uint8_t effect);

    // Tests replace the system colour dialog.
    void SetColorChooser(ColorChooser chooser) { chooseColor_ = std::move(chooser); }

    CDMarker* Bar(int barId) const;
    QRect OptionRect(int rowY) const;
    QRect SwatchRect(int swatch) const;

    // The effect options, then the colour swatches (a swatch's colour is chosen as its double
    // click chooses it).
    int AccessiblePartCount() const override;
    AccessiblePart DescribePart(int index) const override;
    void RunExtraAction(int index) override;
    void RetranslateUi() override;

protected:
    CDlgLighting(LightingTarget target, const SettingsPanelContext& context, QWidget* parent);

    void PaintContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    SettingsRecord& Record() const;
    int SwatchTop() const;
    int SwatchAt(QPoint p) const;
    void SyncBars();
    void OnBarReleased(int value, int barId);
    // The double click's work: asks for the swatch's colour, when its colour may be set.
    void ChooseSwatchColor(int swatch);

    LightingTarget target_;
    std::vector<CDMarker*> bars_;  // in LightingOptions order
    ColorChooser chooseColor_;
};

// The pad's panel: the same rules on the pad's fields, without "Finger tapping".
class CDlgLightingPad : public CDlgLighting {
public:
    CDlgLightingPad(const SettingsPanelContext& context, QWidget* parent)
        : CDlgLighting(LightingTarget::Pad, context, parent)
    {
    }
};

}  // namespace brevak
