// The DPI stage panel: seven stage bars, their values (typed in place), enable toggles and
// colours. It edits the working copy only.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <array>
#include <functional>
#include <optional>

#include "panels/SettingsPanel.h"
#include "profile/DpiRules.h"
#include "profile/LanguageTable.h"
#include "skin/FocusableParts.h"
#include "skin/OffscreenSurface.h"

class QLineEdit;

namespace brevak {

class CDMarkerV;

class CDlgDPISetting : public SettingsPanel, public FocusableParts {
    Q_OBJECT
public:
    static constexpr int kStages = 7;
    static constexpr int kFirstBarId = 2027;
    // Asks the user for a colour, starting from `initial`; nullopt when cancelled.
    using ColorChooser = std::function<std::optional<QColor>(const QColor& initial, QWidget*)>;

    CDlgDPISetting(const SettingsPanelContext& context, QWidget* parent);

    int Section() const override;
    QSize ImageSize() const override;
    void RefreshFromRecord() override;
    void RetranslateUi() override;

    // Standard scale for the 10800 variant, fine for the 3360 variant; the codes of the record
    // stay as they are, the bars re-read them. An open edit is stored first.
    void SelectScale(DpiScale scale);
    DpiScale Scale() const { return scale_; }
    // Bars from the record, clamped into their range; an open edit is dropped.
    void SyncBars();
    // Stores what the open edit holds (by the typed-value rule) and closes it.
    void CommitOpenEdit();
    // Closes the open edit without storing it.
    void DropOpenEdit();
    int OpenStage() const { return edit_.OpenStage(); }

    // Tests replace the system colour chooser.
    void SetColorChooser(ColorChooser chooser) { chooser_ = std::move(chooser); }

    CDMarkerV* Bar(int stage) const { return bars_[stage]; }
    QLineEdit* Edit(int stage) const { return edits_[stage]; }

    // Client rectangles of stage i's elements.
    static QRect BarRect(int stage);
    static QRect ValueRect(int stage);
    static QRect EditRect(int stage);
    static QRect ToggleRect(int stage);
    static QRect SwatchRect(int stage);

    // The picture a paint shows.
    QImage Compose();

    // Per stage: its value (a click types a new one), its on/off toggle, its colour (a click
    // or the extra action chooses it).
    int AccessiblePartCount() const override { return kStages * 3; }
    AccessiblePart DescribePart(int index) const override;
    void RunExtraAction(int index) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnBarReleased(int value, int controlId);
    void OnReturnPressed(int stage);
    void OpenEdit(int stage);
    void SetBarsFromRecord();
    void HideEdits();
    // Asks for stage `stage`'s colour, when the stage's colour may be set.
    void ChooseStageColor(int stage);
    void ComposeInto(QPainter& painter);
    QFont ValueFont(const QString& text) const;
    QString StageText(TextId id, int stage) const;

    SettingsPanelContext context_;
    DpiScale scale_ = DpiScale::Standard;
    DpiValueEdit edit_;
    ColorChooser chooser_;
    std::array<CDMarkerV*, kStages> bars_{};
    std::array<QLineEdit*, kStages> edits_{};
    QFont font_;
    OffscreenSurface surface_;
};

}  // namespace brevak
