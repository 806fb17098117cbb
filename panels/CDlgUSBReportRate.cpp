/*
 * Shows the stored polling rate as a picture on a dial and lets the user pick another. Input from
 * the mouse, the keyboard and assistive technology ends in SetRateCode, which writes the working
 * record, tells the settings store and repaints. The panel holds no rate of its own: painting and
 * stepping read the record afresh. Painting can itself write the record, when ComposeInto fills in
 * a missing rate.
 */
#include "panels/CDlgUSBReportRate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>

#include "profile/LanguageTable.h"
#include "profile/PollingRate.h"
#include "profile/SettingsStore.h"
#include "skin/PanelKeys.h"
#include "skin/SkinImages.h"
#include "skin/ValueKeys.h"

namespace brevak {

namespace {

// Holds the dial with equal margins: 57 + 128 + 57 = 242 across and 5 + 123 + 5 = 133 down.
const QSize kFallbackSize(242, 133);

// The dial's rates from slow to fast, as the keys and assistive technology step them.
constexpr std::array<int, 4> kRatesHz{125, 250, 500, 1000};

// A code without a rate counts as 500 Hz, index 2. A rate outside the table gives 4, one past the
// end, so callers clamp with std::min(at, 3) before indexing.
int RateIndex(uint8_t stored)
{
    const int hz = RateHz(stored).value_or(500);
    return static_cast<int>(std::find(kRatesHz.begin(), kRatesHz.end(), hz) - kRatesHz.begin());
}

}  // namespace

CDlgUSBReportRate::CDlgUSBReportRate(const SettingsPanelContext& context, QWidget* parent)
    : SettingsPanel(parent), FocusableParts(this), context_(context), surface_(this)
{
    setObjectName(QStringLiteral("CDlgUSBReportRate"));
    setFocusPolicy(Qt::StrongFocus);
    resize(ImageSize());
}

int CDlgUSBReportRate::Section() const
{
    return 4;
}

QSize CDlgUSBReportRate::ImageSize() const
{
    const QSize size = context_.skins.MeasureImage(u"Skins\\USBReportRate\\BK_USBReportRate.png");
    return size.isValid() && !size.isEmpty() ? size : kFallbackSize;
}

void CDlgUSBReportRate::RefreshFromRecord()
{
    update();
}

void CDlgUSBReportRate::ComposeInto(QPainter& p)
{
    SkinImages& skins = context_.skins;
    skins.DrawSkinImage(p, u"Skins\\USBReportRate\\BK_USBReportRate.png", 0, 0);
    // A reference into the working copy, so the rate read for the picture is the one NormalizeRate
    // may just have written.
    SettingsRecord& r = context_.settings.Working();
    // A record without a rate shows (and will send) the default: that is an edit to tell.
    if (NormalizeRate(r))
        context_.settings.NotifyWorkingChanged();
    // A code without a picture of its own shows the bare dial.
    if (const auto hz = RateHz(r.reportInterval)) {
        skins.DrawSkinImage(p, QStringLiteral("Skins/USBReportRate/%1HZ.png").arg(*hz), kDial.x(),
                            kDial.y());
    }
    DrawPartFocus(p);
}

AccessiblePart CDlgUSBReportRate::DescribePart(int) const
{
    AccessiblePart part;
    part.rect = kDial;
    part.role = QAccessible::Slider;
    part.name = QString::fromStdString(context_.language.Text(TextId::TextPollingRate));
    const int at = RateIndex(context_.settings.Working().reportInterval);
    part.value = AccessibleValue{double(kRatesHz[std::size_t(std::min(at, 3))]), 125, 1000, 125};
    return part;
}

void CDlgUSBReportRate::SetPartValue(int, double hz)
{
    const int at = RateIndex(context_.settings.Working().reportInterval);
    const double current = kRatesHz[std::size_t(std::min(at, 3))];
    int to = at;
    // An exact rate wins; otherwise the dial moves one place towards hz. From 500, a step of 125
    // up asks for 625, matches nothing and goes to 1000; a step down asks for 375 and goes to 250.
    for (int i = 0; i < int(kRatesHz.size()); ++i)
        if (kRatesHz[std::size_t(i)] == hz)
            to = i;
    if (to == at && hz > current)
        to = std::min(at + 1, 3);
    else if (to == at && hz < current)
        to = std::max(at - 1, 0);
    SetRateCode(*RateCodeForHz(kRatesHz[std::size_t(to)]));
}

void CDlgUSBReportRate::SetRateCode(uint8_t code)
{
    uint8_t& stored = context_.settings.Working().reportInterval;
    // Picking the current rate again ends here, so no change is reported for it.
    if (stored == code)
        return;
    stored = code;
    context_.settings.NotifyWorkingChanged();
    repaint();
    NotifyPartChanged(this, 0, QAccessible::ValueChanged);
}

void CDlgUSBReportRate::paintEvent(QPaintEvent*)
{
    surface_.Paint([this](QPainter& p) { ComposeInto(p); });
}

QImage CDlgUSBReportRate::Compose()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before the panel is drawn over it.
    image.fill(Qt::black);
    QPainter p(&image);
    ComposeInto(p);
    return image;
}

void CDlgUSBReportRate::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        SettingsPanel::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    // When the point yields no code, the record stays as it is.
    if (const auto code = RateCodeAtDialPoint(p.x(), p.y()))
        SetRateCode(*code);
    repaint();
}

void CDlgUSBReportRate::keyPressEvent(QKeyEvent* event)
{
    if (SwallowPanelKey(event))
        return;
    const int at = RateIndex(context_.settings.Working().reportInterval);
    if (const auto to = SteppedChoice(*event, std::min(at, 3), int(kRatesHz.size()))) {
        SetRateCode(*RateCodeForHz(kRatesHz[std::size_t(*to)]));
        return;
    }
    SettingsPanel::keyPressEvent(event);
}

}  // namespace brevak
