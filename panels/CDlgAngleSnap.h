// The angle-snapping panel: ON and OFF options on `angleSnapOn`, which is stored with the
// profile and nothing else reads.
#pragma once

#include "panels/SkinnedPanel.h"
#include "skin/FocusableParts.h"

namespace brevak {

class CDlgAngleSnap : public SkinnedPanel, public FocusableParts {
public:
    CDlgAngleSnap(const SettingsPanelContext& context, QWidget* parent);

    int Section() const override { return 8; }
    void RefreshFromRecord() override { update(); }

    static QRect OnOptionRect();
    static QRect OffOptionRect();

    // The ON and OFF options.
    int AccessiblePartCount() const override { return 2; }
    AccessiblePart DescribePart(int index) const override;

protected:
    void PaintContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace brevak
