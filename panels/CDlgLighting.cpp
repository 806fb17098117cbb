/*
 * Paints and edits the lighting part of the working settings record for one target, the mouse or
 * the pad. A press on an option row or a swatch goes to the lighting rules, which work on the
 * record; the settings store is then told of a change and the affected area is repainted. The bars
 * are separate controls that report back by control id. Effect and colours are not cached here:
 * painting, the accessible description and the bars all read the record again, so whoever changes
 * it from elsewhere must call RefreshFromRecord.
 */
#include "panels/CDlgLighting.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "profile/SettingsStore.h"
#include "skin/CDMarker.h"
#include "skin/SkinImages.h"

namespace brevak {
namespace {

// The right edge is exclusive: a bar covers x 100 to 227, which is 128 pixels, the width also
// handed to SetBitmaps.
constexpr int kBarLeft = 100;
constexpr int kBarRight = 228;
constexpr int kBarHeight = 8;
constexpr int kSwatchLeft = 100;
constexpr int kSwatchPitch = 22;
constexpr QSize kSwatchSize{18, 17};
constexpr int kFontPx = 11;

constexpr int kPercentLabelX[] = {100, 125, 155, 185, 215};
constexpr int kDigitLabelX[] = {100, 130, 160, 190, 220};
constexpr const char* kPercentLabels[] = {"0%", "25%", "50%", "75%", "100%"};

// Reaches to just before the bar, so that "Finger tapping" is not cut at 11 pixels.
QRect CaptionRect(int rowY)
{
    // A QRect built from two points includes both corners. A row at 50 gives y 45 to 63 and x 25
    // to 97, leaving two pixels free before the bar at 100.
    return QRect(QPoint(25, rowY - 5), QPoint(kBarLeft - 3, rowY + 13));
}

// `k` is not checked here. PaintContent stops before kMultiColorSwatch, and ChooseSwatchColor asks
// the rules before it gets this far.
QColor UserColor(const SettingsRecord& record, LightingTarget target, int k)
{
    const uint8_t* rgb = target == LightingTarget::Pad ? record.padColor[k] : record.lightColor[k];
    return QColor(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

CDlgLighting::CDlgLighting(LightingTarget target, const SettingsPanelContext& context,
                           QWidget* parent)
    : SkinnedPanel(context,
                   target == LightingTarget::Pad
                       ? QStringLiteral("Skins\\Lighting\\BK_PADLighting.png")
                       : QStringLiteral("Skins\\Lighting\\BK_Lighting.png"),
                   parent),
      FocusableParts(this),
      target_(target)
{
    const SkinBitmap background = context_.skins.BitmapFromImage(u"\\skins\\StageSlider\\1.png");
    const SkinBitmap fill = context_.skins.BitmapFromImage(u"\\skins\\StageSlider\\10.png");
    for (const LightingOption& option : LightingOptions(target_)) {
        auto* bar = new CDMarker(QRect(QPoint(kBarLeft, option.rowY),
                                       QPoint(kBarRight - 1, option.rowY + kBarHeight - 1)),
                                 this, option.barId);
        bar->SetRange(kMinLightLevel, kMaxLightLevel);
        bar->SetBitmaps(1, 0, 128, 11, background, fill);
        // One handler serves all the bars; the id sent with the value tells it which setting to
        // write.
        connect(bar, &CDMarkerBase::DMarkerChanged, this,
                [this](int value, int id) { OnBarReleased(value, id); });
        bars_.push_back(bar);
    }
    // QColorDialog returns an invalid colour when the user cancels; that becomes nullopt, so
    // callers can tell it from a chosen black.
    chooseColor_ = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this, Text(TextId::TextMouseColor));
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    // Must come last, because it walks the bars created above.
    SyncBars();
}

// Hands out a writable reference even from const methods. Code that writes through it has to call
// NotifyWorkingChanged itself.
SettingsRecord& CDlgLighting::Record() const
{
    return context_.settings.Working();
}

int CDlgLighting::Section() const
{
    return target_ == LightingTarget::Pad ? 3 : 2;
}

void CDlgLighting::RefreshFromRecord()
{
    SyncBars();
    update();
}

void CDlgLighting::SelectEffect(uint8_t effect)
{
    // The qualifier is needed: inside the class the plain name finds this one-argument method,
    // which hides the rule function.
    brevak::SelectEffect(Record(), target_, effect);
    context_.settings.NotifyWorkingChanged();
    SyncBars();
    update();
}

CDMarker* CDlgLighting::Bar(int barId) const
{
    for (CDMarker* bar : bars_) {
        if (bar->ControlId() == barId)
            return bar;
    }
    return nullptr;
}

QRect CDlgLighting::OptionRect(int rowY) const
{
    return QRect(QPoint(10, rowY), QPoint(19, rowY + 8));
}

int CDlgLighting::SwatchTop() const
{
    return target_ == LightingTarget::Pad ? 137 : 166;
}

QRect CDlgLighting::SwatchRect(int swatch) const
{
    // Swatch 2 starts at 100 + 22 * 2 = 144 and ends at 161, so four pixels separate neighbours.
    return QRect(QPoint(kSwatchLeft + kSwatchPitch * swatch, SwatchTop()), kSwatchSize);
}

// Returns -1 for a point in a gap or outside the swatches. ChooseSwatchColor turns that away,
// while mousePressEvent passes it on to SelectSwatch.
int CDlgLighting::SwatchAt(QPoint p) const
{
    for (int k = 0; k < kSwatchCount; ++k) {
        if (SwatchRect(k).contains(p))
            return k;
    }
    return -1;
}

void CDlgLighting::SyncBars()
{
    const std::optional<int> enabled = EnabledBar(target_, StoredEffect(Record(), target_));
    for (CDMarker* bar : bars_) {
        // With no bar for the stored effect the optional is empty and equals no id, so every bar
        // is disabled.
        bar->setEnabled(enabled == bar->ControlId());
        // A bar the rules give no value for rests at the minimum level.
        bar->SetValue(BarValue(Record(), target_, bar->ControlId()).value_or(kMinLightLevel));
    }
}

int CDlgLighting::AccessiblePartCount() const
{
    return static_cast<int>(LightingOptions(target_).size()) + kSwatchCount;
}

// Indexes run through the options first and then the swatches: with n options, index n is swatch
// 0. The two group numbers keep them apart as separate sets of radio buttons.
AccessiblePart CDlgLighting::DescribePart(int index) const
{
    const auto options = LightingOptions(target_);
    const SettingsRecord& record = Record();
    AccessiblePart part;
    part.role = QAccessible::RadioButton;
    if (index < static_cast<int>(options.size())) {
        const LightingOption& option = options[static_cast<std::size_t>(index)];
        part.rect = OptionRect(option.rowY).united(CaptionRect(option.rowY));
        part.name = Text(option.label);
        part.checked = LitOptionEffect(target_, StoredEffect(record, target_)) == option.effect;
        part.group = 1;
        return part;
    }
    const int swatch = index - static_cast<int>(options.size());
    part.rect = SwatchRect(swatch);
    part.name = QString::fromStdString(context_.language.Text(TextId::TextAccColour)).arg(swatch + 1);
    part.checked = OutlinedSwatch(record, target_) == swatch;
    part.group = 2;
    // The same rule guards ChooseSwatchColor, so the action is offered just where it would open
    // the chooser.
    if (SwatchColorEditable(StoredEffect(record, target_), swatch))
        part.extraAction = Text(TextId::TextAccChooseColour);
    return part;
}

void CDlgLighting::RunExtraAction(int index)
{
    // An option's index gives a negative swatch here, which ChooseSwatchColor ignores.
    ChooseSwatchColor(index - static_cast<int>(LightingOptions(target_).size()));
}

void CDlgLighting::RetranslateUi()
{
    SkinnedPanel::RetranslateUi();
    // The visible caption is painted by the panel, not by the bar, so each bar is given its
    // option's text by matching ids.
    for (CDMarker* bar : bars_)
        for (const LightingOption& option : LightingOptions(target_))
            if (option.barId == bar->ControlId())
                bar->setAccessibleName(Text(option.label));
}

void CDlgLighting::OnBarReleased(int value, int barId)
{
    ReleaseLightBar(Record(), target_, barId, static_cast<uint8_t>(value));
    context_.settings.NotifyWorkingChanged();
}

void CDlgLighting::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    for (const LightingOption& option : LightingOptions(target_)) {
        // The caption belongs to its option, as with any radio button.
        if (OptionRect(option.rowY).contains(p) || CaptionRect(option.rowY).contains(p)) {
            SelectEffect(option.effect);
            break;
        }
    }
    // Runs after an option was hit as well. The store is notified only if SelectSwatch returns
    // true.
    if (SelectSwatch(Record(), target_, SwatchAt(p)))
        context_.settings.NotifyWorkingChanged();
    // Covers the whole swatch row, so the old ring and the new one are both redrawn; the margin
    // takes in the pixel a ring reaches beyond its swatch.
    update(SwatchRect(0).united(SwatchRect(kSwatchCount - 1)).adjusted(-2, -2, 2, 2));
}

// Qt delivers the first click of a double click as an ordinary press, so mousePressEvent has
// already handled the swatch by now.
void CDlgLighting::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    ChooseSwatchColor(SwatchAt(event->position().toPoint()));
}

void CDlgLighting::ChooseSwatchColor(int swatch)
{
    // The range test comes first, so the rule is not asked about -1 or an index past the last
    // swatch.
    if (swatch < 0 || swatch >= kSwatchCount ||
        !SwatchColorEditable(StoredEffect(Record(), target_), swatch))
        return;
    const std::optional<QColor> chosen = chooseColor_(UserColor(Record(), target_, swatch));
    // Cancelling leaves the record as it was and notifies nobody.
    if (!chosen)
        return;
    SetUserColor(Record(), target_, swatch, static_cast<uint8_t>(chosen->red()),
                 static_cast<uint8_t>(chosen->green()), static_cast<uint8_t>(chosen->blue()));
    context_.settings.NotifyWorkingChanged();
    update(SwatchRect(swatch).adjusted(-2, -2, 2, 2));
}

void CDlgLighting::PaintContent(QPainter& p)
{
    const SettingsRecord& record = Record();
    const uint8_t effect = StoredEffect(record, target_);
    const std::optional<uint8_t> lit = LitOptionEffect(target_, effect);
    const QFontMetrics labelMetrics(InterfaceFont(kFontPx));
    // An effect no option stands for at all (0, or above 10) draws no option image.
    const bool drawOptions = effect >= 1 && effect <= 10;
    for (const LightingOption& option : LightingOptions(target_)) {
        if (drawOptions)
            context_.skins.DrawSkinImage(
                p, lit == option.effect ? u"Skins/Enable.png" : u"Skins/Disable.png", 10,
                option.rowY);
        DrawText(p, CaptionRect(option.rowY), Qt::AlignLeft | Qt::AlignVCenter, Text(option.label),
                 kFontPx);
        // For a row at 50 the bar fills y 50 to 57 and the labels start at 63, five pixels below
        // it.
        const int labelTop = option.rowY + kBarHeight + 5;
        for (int i = 0; i < 5; ++i) {
            // Effect 1 is labelled in percent, the others with the steps 1 to 5, each set with its
            // own x positions.
            const bool percent = option.effect == 1;
            const int x = percent ? kPercentLabelX[i] : kDigitLabelX[i];
            const QString label =
                percent ? QString::fromLatin1(kPercentLabels[i]) : QString::number(i + 1);
            // "100%" would run past the panel's edge; it moves left just enough.
            const int left = std::min(x, width() - 2 - labelMetrics.horizontalAdvance(label));
            DrawText(p, QRect(left, labelTop, 30, 15), Qt::AlignLeft | Qt::AlignTop, label,
                     kFontPx);
        }
    }
    const int top = SwatchTop();
    const QPoint captionAt = target_ == LightingTarget::Pad ? QPoint(11, top) : QPoint(24, top);
    DrawText(p, QRect(captionAt, QPoint(kSwatchLeft - 4, top + kSwatchSize.height() - 1)),
             Qt::AlignLeft | Qt::AlignVCenter, Text(TextId::TextMouseColor), kFontPx);

    // Swatches before kMultiColorSwatch show colours from the record; that one shows a picture
    // instead and is skipped if the picture cannot be measured.
    for (int k = 0; k < kMultiColorSwatch; ++k)
        p.fillRect(SwatchRect(k), UserColor(record, target_, k));
    const QRect multi = SwatchRect(kMultiColorSwatch);
    const QSize picture = context_.skins.MeasureImage(u"Skins/MultiColor.png");
    if (picture.isValid()) {
        const QRect centred(QPoint(0, 0), picture);
        // Subtracting the picture's own centre gives its top left corner: a picture 12 wide in the
        // 18 wide swatch starts 3 pixels in.
        context_.skins.DrawSkinImage(p, u"Skins/MultiColor.png",
                                     multi.center().x() - centred.center().x(),
                                     multi.center().y() - centred.center().y());
    }

    // A ring two pixels wide around the outlined swatch, reaching one pixel outside it.
    const QRect outer = SwatchRect(OutlinedSwatch(record, target_)).adjusted(-1, -1, 1, 1);
    QPainterPath ring;
    ring.addRect(outer);
    ring.addRect(outer.adjusted(2, 2, -2, -2));
    // The inner rectangle lies inside both shapes, so odd-even filling leaves it open: a 20 by 19
    // frame around a 16 by 15 hole. It is drawn after the swatches because it covers their
    // outermost pixels.
    ring.setFillRule(Qt::OddEvenFill);
    p.fillPath(ring, Qt::white);
    // Last, so that nothing painted here covers the focus mark.
    DrawPartFocus(p);
}

}  // namespace brevak
