// The polling-rate panel: a dial of four quadrants, one per rate; a click on its ring picks the
// quadrant's rate in the working copy.
#pragma once

#include <QImage>
#include <QRect>

#include "panels/SettingsPanel.h"
#include "skin/FocusableParts.h"
#include "skin/OffscreenSurface.h"

namespace brevak {

class CDlgUSBReportRate : public SettingsPanel, public FocusableParts {
    Q_OBJECT
public:
    // Where the dial's picture goes (its centre is the click arithmetic's centre).
    static constexpr QRect kDial = QRect(57, 5, 128, 123);

    CDlgUSBReportRate(const SettingsPanelContext& context, QWidget* parent);

    int Section() const override;
    QSize ImageSize() const override;
    // The panel keeps no copy of the rate: it repaints from the record.
    void RefreshFromRecord() override;

    // The picture a paint shows; like a paint, it writes 500 Hz over a stored 0.
    QImage Compose();

    // The dial, as one value in Hz.
    int AccessiblePartCount() const override { return 1; }
    AccessiblePart DescribePart(int index) const override;
    // Another rate: the nearest one, or the next one towards `hz` when it lies between two.
    void SetPartValue(int index, double hz) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ComposeInto(QPainter& painter);
    void SetRateCode(uint8_t code);

    SettingsPanelContext context_;
    OffscreenSurface surface_;
};

}  // namespace brevak
