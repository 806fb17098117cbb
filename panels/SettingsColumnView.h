// The skinned scroll window around the settings column: vertical scrolling only, 60-pixel
// lines, one page per page step, and the column's own wheel rule.
#pragma once

#include <QScrollArea>

#include "panels/SettingsPanel.h"
#include "panels/WheelScroll.h"

namespace brevak {

class CDlgadvance;
class CSkinScrollWnd;

class SettingsColumnView : public QScrollArea {
    Q_OBJECT
public:
    // `wheelLines` gives the desktop's wheel setting at each turn (DesktopWheelLines() when
    // empty); tests pass their own, including kOneScreenPerNotch.
    SettingsColumnView(const SettingsPanelContext& context, QWidget* parent,
                       WheelLinesSource wheelLines = {});

    CDlgadvance& Column() const { return *column_; }
    CSkinScrollWnd* Skin() const { return skin_; }
    int Position() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CDlgadvance* column_;
    CSkinScrollWnd* skin_ = nullptr;
    WheelLinesSource wheelLines_;
    WheelNotches notches_;
};

}  // namespace brevak
