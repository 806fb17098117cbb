// The main window's captions in every language: each fits its control, and the colour note
// keeps to its own rectangle left of the bottom buttons.
#include <QFontMetrics>
#include <QTimer>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/CaptionFit.h"
#include "app/DropdownCaption.h"
#include "panels/ButtonFunctionMenu.h"
#include "skin/CBitmapBtn.h"

namespace brevak {

using namespace layout;

namespace {

constexpr int kBottomGap = 5;
constexpr uint8_t kAdditionalCommandType = 9;
constexpr int kNoteLeft = 194;
constexpr int kNoteGap = 12;
constexpr int kNoteFloorPx = 10;
constexpr int kNoticeShownMs = 15000;

}  // namespace

void CMouseConfigurationDlg::SetDropdownCaption(int k, const QString& caption)
{
    CBitmapBtn* d = dropdowns_[k];
    const bool changed = d->Caption() != caption;
    d->SetCaption(caption);
    d->SetShownCaption(
        ShortDropdownCaption(caption, language_, d->CaptionFont(), d->CaptionBox().width()));
    QString tip = caption;
    // A function that has no meaning of its own here says what the desktop makes of it.
    const SettingsRecord& r = services_.Settings().Working();
    if (r.buttonType[k] == kAdditionalCommandType)
        if (const std::optional<TextId> id = FunctionTip(2030 + r.buttonCommandIndex[k]))
            tip += QLatin1Char('\n') + QString::fromStdString(language_.Text(*id));
    d->setToolTip(tip);
    const QString number = QString::fromStdString(language_.Text(ButtonCaptionText(k + 1)));
    d->setAccessibleName(caption.isEmpty() ? number : number + QStringLiteral(": ") + caption);
    // The labels are saved with the record: a new one is an edit like any other.
    if (changed)
        services_.Settings().NotifyWorkingChanged();
}

void CMouseConfigurationDlg::SetButtonWidth(CBitmapBtn* button, const QRect& rect)
{
    auto [it, added] = basePictures_.try_emplace(button);
    if (added)
        for (int s = 0; s < 4; ++s)
            it->second[s] = button->Picture(static_cast<CBitmapBtn::State>(s));
    const auto& base = it->second;
    const int w = rect.width();
    const int h = rect.height();
    button->SetBitmaps(0, 0, w, h, StretchMiddle(base[0], w), StretchMiddle(base[1], w),
                       StretchMiddle(base[2], w), StretchMiddle(base[3], w));
    button->setGeometry(rect);
}

void CMouseConfigurationDlg::FitCaptions()
{
    const QString face = captionFont_.family();

    // The bottom row shares one size and grows leftwards from Apply's right edge.
    const std::array<CBitmapBtn*, 3> bottom = {reset_, cancel_, apply_};
    const std::array<QRect, 3> bottomBase = {kResetButton, kCancelButton, kApplyButton};
    for (int i = 0; i < 3; ++i) SetButtonWidth(bottom[i], bottomBase[i]);
    const int bottomSize = RowCaptionSize({reset_, cancel_, apply_}, 13);
    std::array<int, 3> widths{};
    bool wider = false;
    for (int i = 0; i < 3; ++i) {
        bottom[i]->SetCaptionFont(face, bottomSize);
        widths[i] = WidthForCaption(*bottom[i], bottomSize, bottomBase[i].width());
        wider |= widths[i] != bottomBase[i].width();
    }
    // Captions that fit keep the table's positions.
    if (wider) {
        int right = kApplyButton.right() + 1;
        for (int i = 2; i >= 0; --i) {
            SetButtonWidth(bottom[i], QRect(right - widths[i], bottomBase[i].top(), widths[i],
                                            bottomBase[i].height()));
            right -= widths[i] + kBottomGap;
        }
    }

    // The view buttons grow outwards from the gap between them, by the same amount, so the pair
    // stays centred under the mouse.
    SetButtonWidth(topView_, kTopViewButton);
    SetButtonWidth(sideView_, kSideViewButton);
    const int viewSize = RowCaptionSize({topView_, sideView_}, 12);
    topView_->SetCaptionFont(face, viewSize);
    sideView_->SetCaptionFont(face, viewSize);
    const int viewWidth = std::max(WidthForCaption(*topView_, viewSize, kTopViewButton.width()),
                                   WidthForCaption(*sideView_, viewSize, kSideViewButton.width()));
    if (viewWidth != kTopViewButton.width()) {
        SetButtonWidth(topView_, QRect(kTopViewButton.right() + 1 - viewWidth, kTopViewButton.top(),
                                       viewWidth, kTopViewButton.height()));
        SetButtonWidth(sideView_, QRect(kSideViewButton.left(), kSideViewButton.top(), viewWidth,
                                        kSideViewButton.height()));
    }

    // The left column has no room to grow: its captions only get smaller.
    for (CBitmapBtn* b : {config_, buttonHeader_, macroHeader_, axisHeader_})
        b->SetCaptionFont(face, RowCaptionSize({b}, 13));

    noteRect_ = QRect(QPoint(kNoteLeft, kResetButton.top()),
                      QPoint(reset_->geometry().left() - kNoteGap, kResetButton.bottom()));
    noteFont_ = captionFont_;
    noteFont_.setPixelSize(
        WrappedTextSize(QString::fromStdString(language_.Text(TextId::TextColorNote)), captionFont_,
                        noteRect_, 13, kNoteFloorPx));
}

void CMouseConfigurationDlg::ShowNotice(const QString& text)
{
    notice_ = text;
    ++noticeSerial_;
    update(noteRect_);
    if (text.isEmpty())
        return;
    noticeFont_ = captionFont_;
    noticeFont_.setPixelSize(WrappedTextSize(text, captionFont_, noteRect_, 13, kNoteFloorPx));
    QTimer::singleShot(kNoticeShownMs, this, [this, shown = noticeSerial_] {
        if (shown == noticeSerial_)
            ShowNotice({});
    });
}

}  // namespace brevak
