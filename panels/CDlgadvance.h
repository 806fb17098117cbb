// The settings column's content: eight collapsible sections, each a header over one panel,
// stacked from the top. A click on a header opens or closes its section and re-stacks the
// sections below it; the pad section shows only while a pad is connected.
#pragma once

#include <QFont>
#include <array>

#include "panels/ColumnLayout.h"
#include "panels/SettingsPanel.h"
#include "skin/OffscreenSurface.h"

namespace brevak {

class CBitmapBtn;
class CDlgDPISetting;

class CDlgadvance : public QWidget {
    Q_OBJECT
public:
    // Builds the headers and one panel per section (hidden); all sections start closed, with the
    // pad section present.
    CDlgadvance(const SettingsPanelContext& context, QWidget* parent = nullptr);

    // Sections are numbered 1..8 in the column's order.
    void ToggleSection(int section);
    void CollapseAll();
    // Panels re-read the working copy.
    void RefreshPanels();
    void SetPadPresent(bool present);
    bool PadPresent() const { return padPresent_; }
    // Moves the headers to the current layout and shows or hides the pad header.
    void PlaceHeaders();
    void SetFineScale(bool fine);
    // Header captions and fonts from the language table, and the panels' own texts.
    void RetranslateUi();

    // The visible page height of the scroll window: content that fits is stretched to it, so
    // nothing scrolls.
    void SetPageHeight(int height);
    int PageHeight() const { return pageHeight_; }

    bool IsOpen(int section) const { return open_[section - 1]; }
    int ContentHeight() const { return geometry_.contentHeight; }
    int ScrollHeight() const { return ColumnScrollHeight(ContentHeight(), pageHeight_); }
    const ColumnGeometry& Geometry() const { return geometry_; }
    CBitmapBtn* Header(int section) const { return headers_[section - 1]; }
    SettingsPanel* Panel(int section) const { return panels_[section - 1]; }
    CDlgDPISetting* DpiPanel() const;

    // The section background images that give each panel its size.
    static const char* SectionImage(int section);
    // The column's background, repeated down its whole height.
    static constexpr char16_t kBackgroundImage[] = u"/skins/BK_MainRight.png";

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Relayout();

    SettingsPanelContext context_;
    std::array<CBitmapBtn*, kColumnSections> headers_{};
    std::array<SettingsPanel*, kColumnSections> panels_{};
    std::array<QSize, kColumnSections> sizes_{};
    std::array<bool, kColumnSections> open_{};
    ColumnGeometry geometry_;
    bool padPresent_ = true;
    int pageHeight_ = 0;
    OffscreenSurface surface_;
};

}  // namespace brevak
