// The wheel panel: lines per notch (1..100, typed or stepped with the arrows) or one screen per
// notch, on `wheelLines` and `scrollOneScreen`.
#pragma once

#include "panels/SkinnedPanel.h"
#include "skin/FocusableParts.h"
#include "profile/SettingsRecord.h"

class QLineEdit;

namespace brevak {

class CDlgMouseWheelSpeed : public SkinnedPanel, public FocusableParts {
public:
    CDlgMouseWheelSpeed(const SettingsPanelContext& context, QWidget* parent);

    int Section() const override { return 7; }
    // Shows the record: the count, or "0" and a disabled field for one screen. Writes nothing,
    // so that the count survives a switch to one screen and back.
    void RefreshFromRecord() override;

    QLineEdit* LinesEdit() const { return edit_; }
    static QRect LinesOptionRect();
    static QRect OneScreenOptionRect();
    static QRect UpArrowRect();
    static QRect DownArrowRect();

    // The two options and the two arrows beside the count.
    int AccessiblePartCount() const override { return 4; }
    AccessiblePart DescribePart(int index) const override;
    void RetranslateUi() override;

protected:
    void PaintContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    SettingsRecord& Record() const;
    bool OneScreen() const;
    int Count() const;
    void StoreCount(int count);
    void OnTextEdited(const QString& text);
    void OnEditingFinished();

    QLineEdit* edit_;
};

}  // namespace brevak
