// The angle-snapping panel: ON and OFF options on `angleSnapOn`, which is stored with the
// profile and nothing else reads.
#pragma once

#include "panels/SkinnedPanel.h"

namespace brevak {

class CDlgAngleSnap : public SkinnedPanel {
public:
    CDlgAngleSnap(const SettingsPanelContext& context, QWidget* parent);

    int Section() const override { return 8; }
    void RefreshFromRecord() override { update(); }

    static QRect OnOptionRect();
    static QRect OffOptionRect();

protected:
    void PaintContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace brevak
