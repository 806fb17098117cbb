#include "skin/CSkinDialog.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "skin/PartFocus.h"
#include "skin/SkinImages.h"
#include "skin/WindowDrag.h"

namespace brevak {

SkinMessageFn DesktopMessageBox()
{
    return [](QWidget* owner, const QString& text, const QString& caption) {
        // Blocks until the user closes the box; Qt takes the caption before the text.
        QMessageBox::warning(owner, caption, text, QMessageBox::Ok);
    };
}

CSkinDialog::CSkinDialog(SkinImages& skins, const QString& background, QSize fallbackSize,
                         QWidget* parent, Keys keys)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), skins_(skins)
{
    background_ = skins_.BitmapFromImage(background);
    setFixedSize(background_.isNull() ? fallbackSize : background_.size());
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    drag_ = new WindowDrag(this);
    if (keys == Keys::AmongParts)
        keys_ = std::make_unique<PartFocus>(*this, *this);
}

CSkinDialog::~CSkinDialog() = default;

int CSkinDialog::FocusedPart() const
{
    return keys_ ? keys_->Focused() : -1;
}

void CSkinDialog::FocusPart(int index)
{
    if (keys_)
        keys_->FocusPart(index);
}

QFont CSkinDialog::FitFont(QFont font, const QRect& rect, const QString& text, int flags)
{
    constexpr int kSmallest = 9;
    // The font has to be sized in pixels: one sized in points reports -1, skips the loop and comes
    // back at 9. A 12 pixel font is measured at 12, 11 and 10; 9 is then returned without
    // measuring, so very long text can still overflow.
    for (int px = font.pixelSize(); px > kSmallest; --px) {
        font.setPixelSize(px);
        const QRect needed = QFontMetrics(font).boundingRect(rect, flags, text);
        if (needed.width() <= rect.width() && needed.height() <= rect.height())
            return font;
    }
    font.setPixelSize(std::max(kSmallest, std::min(font.pixelSize(), kSmallest)));
    return font;
}

AccessiblePart CSkinDialog::DescribePart(int index) const
{
    AccessiblePart part;
    const auto at = static_cast<std::size_t>(index);
    if (at >= areas_.size()) {
        const auto& [rect, text] = labels_.at(at - areas_.size());
        part.rect = rect;
        part.role = QAccessible::StaticText;
        part.name = text;
        return part;
    }
    const Area& area = areas_.at(at);
    part.rect = area.rect;
    part.name = area.text.isEmpty() ? area.tip : area.text;
    return part;
}

bool CSkinDialog::PressPart(int index)
{
    // A text is pressed by nothing; a click on it would start a drag.
    if (static_cast<std::size_t>(index) < areas_.size())
        OnAreaClicked(index);
    return true;
}

int CSkinDialog::AddArea(Area area)
{
    // The labels' part indices follow the areas'.
    Q_ASSERT(labels_.empty());
    areas_.push_back(std::move(area));
    return static_cast<int>(areas_.size()) - 1;
}

void CSkinDialog::SetAreaText(int index, const QString& text)
{
    // at() throws for an index AddArea never returned.
    areas_.at(index).text = text;
    update(areas_.at(index).rect);
}

int CSkinDialog::AddLabel(const QRect& rect, const QString& text)
{
    labels_.emplace_back(rect, text);
    return static_cast<int>(areas_.size() + labels_.size()) - 1;
}

void CSkinDialog::SetLabelText(int index, const QString& text)
{
    QString& label = labels_.at(static_cast<std::size_t>(index) - areas_.size()).second;
    if (label == text)
        return;
    label = text;
    NotifyPartChanged(this, index, QAccessible::NameChanged);
}

void CSkinDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (background_.isNull()) {
        p.fillRect(rect(), QColor(24, 20, 22));
    } else {
        DrawLoadedImage(p, background_, 0, 0);
    }
    PaintContent(p);
    p.setFont(textFont_);
    p.setPen(Qt::white);
    for (int k = 0; k < static_cast<int>(areas_.size()); ++k) {
        const Area& a = areas_[k];
        // The buttons' images may be larger than their hit areas; they are drawn from the
        // area's corner, as the background's artwork expects.
        p.save();
        p.setClipRect(a.rect);
        skins_.DrawSkinImage(p, k == hover_ ? a.overImage : a.normalImage, a.rect.x(), a.rect.y());
        p.restore();
        if (!a.text.isEmpty()) {
            const int flags = Qt::AlignCenter | Qt::TextSingleLine;
            p.setFont(FitFont(textFont_, a.rect.adjusted(3, 0, -3, 0), a.text, flags));
            p.drawText(a.rect, flags, a.text);
        }
    }
    if (keys_)
        keys_->DrawMark(p);
}

bool CSkinDialog::event(QEvent* event)
{
    // The painted buttons say what they are, the captionless close button too.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = AreaUnder(help->pos());
        // The negative index is tested first, because areas_ must not be read with -1.
        const QString tip = index < 0                     ? QString()
                            : areas_[index].tip.isEmpty() ? areas_[index].text
                                                          : areas_[index].tip;
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Given the area's rectangle, Qt hides the tip once the pointer leaves it.
            QToolTip::showText(help->globalPos(), tip, this, areas_[index].rect);
        }
        return true;
    }
    return QDialog::event(event);
}

int CSkinDialog::AreaUnder(QPoint pos) const
{
    // Where areas overlap, the one added first gets the pointer.
    for (int k = 0; k < static_cast<int>(areas_.size()); ++k) {
        if (areas_[k].rect.contains(pos)) {
            return k;
        }
    }
    return -1;
}

void CSkinDialog::SetHover(int index)
{
    if (index == hover_) {
        return;
    }
    // Both the area left and the area entered need a repaint, as each changes its image.
    if (hover_ >= 0) {
        update(areas_[hover_].rect);
    }
    hover_ = index;
    if (hover_ >= 0) {
        update(areas_[hover_].rect);
    }
}

void CSkinDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    pressed_ = AreaUnder(pos);
    // OnBackgroundPress is asked only when no area was hit.
    if (pressed_ >= 0 || OnBackgroundPress(pos)) {
        return;
    }
    drag_->Press(*event);
}

void CSkinDialog::mouseMoveEvent(QMouseEvent* event)
{
    SetHover(AreaUnder(event->position().toPoint()));
}

void CSkinDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before OnAreaClicked, so a handler that runs its own event loop finds no old press.
    // The release of any button clears it, and then a left release no longer counts as a click.
    const int pressed = pressed_;
    pressed_ = -1;
    if (event->button() == Qt::LeftButton && pressed >= 0 &&
        AreaUnder(event->position().toPoint()) == pressed) {
        OnAreaClicked(pressed);
    }
}

void CSkinDialog::leaveEvent(QEvent*)
{
    SetHover(-1);
}

}  // namespace brevak
