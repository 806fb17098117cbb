#include "panels/CDlgUSBReportRate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "skin/PanelKeys.h"
#include "profile/PollingRate.h"
#include "profile/SettingsStore.h"
#include "skin/SkinImages.h"

namespace brevak {

namespace {

const QSize kFallbackSize(242, 133);

}  // namespace

CDlgUSBReportRate::CDlgUSBReportRate(const SettingsPanelContext& context, QWidget* parent)
    : SettingsPanel(parent), context_(context), surface_(this)
{
    setObjectName(QStringLiteral("CDlgUSBReportRate"));
    setFocusPolicy(Qt::ClickFocus);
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
    SettingsRecord& r = context_.settings.Working();
    NormalizeRate(r);
    // A code without a picture of its own shows the bare dial.
    if (const auto hz = RateHz(r.reportInterval)) {
        skins.DrawSkinImage(p, QStringLiteral("Skins/USBReportRate/%1HZ.png").arg(*hz), kDial.x(),
                            kDial.y());
    }
}

void CDlgUSBReportRate::paintEvent(QPaintEvent*)
{
    surface_.Paint([this](QPainter& p) { ComposeInto(p); });
}

QImage CDlgUSBReportRate::Compose()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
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
    if (const auto code = RateCodeAtDialPoint(p.x(), p.y()))
        context_.settings.Working().reportInterval = *code;
    repaint();
}

void CDlgUSBReportRate::keyPressEvent(QKeyEvent* event)
{
    if (!SwallowPanelKey(event))
        SettingsPanel::keyPressEvent(event);
}

}  // namespace brevak
