#include "panels/SkinnedPanel.h"

#include <QFontMetrics>
#include <QPainter>

#include "skin/SkinImages.h"

namespace brevak {
namespace {

// Panels of the column are as wide as the column.
constexpr QSize kFallbackSize{242, 60};
// Warm, so that it reads as a note beside the white captions rather than as one of them.
constexpr QColor kUnavailableColor{240, 190, 90};
constexpr int kSmallestFontPx = 8;

}  // namespace

SkinnedPanel::SkinnedPanel(const SettingsPanelContext& context, QString background, QWidget* parent)
    : SettingsPanel(parent), context_(context), background_(std::move(background)), surface_(this)
{
    imageSize_ = context_.skins.MeasureImage(background_);
    if (!imageSize_.isValid())
        imageSize_ = kFallbackSize;
    resize(imageSize_);
}

QSize SkinnedPanel::ImageSize() const
{
    return imageSize_;
}

void SkinnedPanel::RetranslateUi()
{
    update();
}

void SkinnedPanel::paintEvent(QPaintEvent*)
{
    surface_.Paint([&](QPainter& p) {
        context_.skins.DrawSkinImage(p, background_, 0, 0);
        PaintContent(p);
    });
}

QFont SkinnedPanel::InterfaceFont(int pixelSize) const
{
    QFont font(QString::fromUtf8(InterfaceFontFamily(context_.language.LanguageCode())));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QString SkinnedPanel::Text(TextId id) const
{
    return QString::fromStdString(context_.language.Text(id));
}

void SkinnedPanel::DrawText(QPainter& painter, const QRect& box, int flags, const QString& text,
                            int pixelSize) const
{
    // A caption longer than its box (some languages run long) gets a smaller font, not a cut.
    QFont font = InterfaceFont(pixelSize);
    while (font.pixelSize() > kSmallestFontPx &&
           QFontMetrics(font).horizontalAdvance(text) > box.width())
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, flags | Qt::TextSingleLine, text);
}

void SkinnedPanel::DrawUnavailableMark(QPainter& painter, const QRect& box) const
{
    painter.setFont(InterfaceFont(11));
    painter.setPen(kUnavailableColor);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, Text(TextId::TextNotOnThisDesktop));
}

}  // namespace brevak
