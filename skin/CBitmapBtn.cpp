/*
 * Paints a button from four state pictures with an optional caption, and turns mouse, keyboard and
 * focus events into hover, clicks and accessibility notices. The appearance setters store a value
 * and request a repaint; paintEvent then works out picture, colour and text afresh from those
 * fields and from the enabled, down and checked state that QAbstractButton keeps. Hover is tracked
 * here instead, and its changes go through SetHover. Press, click and toggle stay with the base
 * class, so the handlers add their own work before or after calling it.
 */
#include "skin/CBitmapBtn.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "skin/FocusMark.h"
#include "skin/PanelKeys.h"
#include "skin/SkinImages.h"

namespace brevak {

CBitmapBtn::CBitmapBtn(const QRect& rect, QWidget* parent, int controlId) : CBitmapBtn(parent)
{
    controlId_ = controlId;
    setGeometry(rect);
    // A child created while its parent is already on screen stays hidden until it is shown
    // explicitly.
    show();
}

CBitmapBtn::CBitmapBtn(QWidget* parent) : QAbstractButton(parent)
{
    // Hover is switched on in mouseMoveEvent alone; without tracking, moves arrive only while a
    // mouse button is held, and a plain pass of the pointer would light nothing.
    setMouseTracking(true);
    // Reached by Tab only: a click keeps the focus where it was, as it always has.
    setFocusPolicy(Qt::TabFocus);
    // The pictures cover the whole button.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CBitmapBtn::SetBitmaps(int x0, int y0, int x1, int y1, const SkinBitmap& normal,
                            const SkinBitmap& hover, const SkinBitmap& pressed,
                            const SkinBitmap& disabled)
{
    // Same order as State, because Picture() uses the enum's value as the index into pictures_.
    const SkinBitmap* sources[4] = {&normal, &hover, &pressed, &disabled};
    for (int i = 0; i < 4; ++i) {
        CopyBitmapRegion(pictures_[i], *sources[i], x0, y0, x1, y1);
    }
    update();
}

void CBitmapBtn::SetCaption(const QString& text)
{
    if (text == caption_) {
        return;
    }
    caption_ = text;
    update();
}

void CBitmapBtn::SetShownCaption(const QString& text)
{
    if (text == shown_) {
        return;
    }
    shown_ = text;
    update();
}

void CBitmapBtn::SetCaptionEndMargin(int pixels)
{
    endMargin_ = pixels;
    update();
}

// Measures with the same font and box that paintEvent draws with, so event() can tell from the
// result whether the text on screen was cut. A button 100 wide with an end margin of 20 leaves 100
// - 5 - 20 = 75 pixels for the text.
QString CBitmapBtn::PaintedCaption() const
{
    return QFontMetrics(CaptionFont())
        .elidedText(ShownCaption(), Qt::ElideRight, CaptionBox().width());
}

void CBitmapBtn::SetCaptionFont(const QString& face, int height)
{
    face_ = face;
    fontHeight_ = height;
    update();
}

void CBitmapBtn::SetCaptionAlignment(int alignment)
{
    alignment_ = alignment;
    update();
}

void CBitmapBtn::SetCaptionColors(const QColor& normal, const QColor& hover, const QColor& disabled,
                                  const QColor& pressed)
{
    normalColor_ = normal;
    hoverColor_ = hover;
    disabledColor_ = disabled;
    pressedColor_ = pressed;
    update();
}

void CBitmapBtn::SetToggleMode(bool on)
{
    setCheckable(on);
}

// Disabled wins over pressed, and pressed over hover, so a toggled-on button keeps its pressed
// picture under the pointer. CaptionColor ranks the same states differently: that button is then
// drawn with the pressed picture and the hover text colour.
CBitmapBtn::State CBitmapBtn::CurrentState() const
{
    if (!isEnabled()) {
        return State::Disabled;
    }
    if ((isCheckable() && isChecked()) || isDown()) {
        return State::Pressed;
    }
    return hover_ ? State::Hover : State::Normal;
}

const SkinBitmap& CBitmapBtn::Picture(State state) const
{
    return pictures_[static_cast<int>(state)];
}

QColor CBitmapBtn::CaptionColor() const
{
    // The order is deliberate: hovering wins over the disabled and pressed colours.
    if (hover_) {
        return hoverColor_;
    }
    if (!isEnabled()) {
        return disabledColor_;
    }
    if (isDown() || (isCheckable() && isChecked())) {
        return pressedColor_;
    }
    return normalColor_;
}

QFont CBitmapBtn::CaptionFont() const
{
    QFont font(face_);
    font.setPixelSize(fontHeight_);
    // 550 lies between the named weights Medium (500) and DemiBold (600), hence the cast.
    font.setWeight(static_cast<QFont::Weight>(550));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferAntialias);
    return font;
}

void CBitmapBtn::paintEvent(QPaintEvent*)
{
    QImage surface = SurfaceForRatio(size(), devicePixelRatioF(), Qt::transparent);
    {
        // The inner scope ends this painter before the surface is drawn to the screen. Source mode
        // copies the picture's pixels, alpha included; the caption switches to SourceOver because
        // its smoothed glyph edges have to blend with the picture.
        QPainter p(&surface);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        DrawBitmapAt(p, QPointF(0, 0), Picture(CurrentState()));
        if (!ShownCaption().isEmpty()) {
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            const QFont font = CaptionFont();
            p.setFont(font);
            p.setPen(CaptionColor());
            const QRect box = CaptionBox();
            Qt::Alignment align = Qt::AlignLeft;
            if (alignment_ == kAlignCentre) {
                align = Qt::AlignHCenter;
            } else if (alignment_ == kAlignRight) {
                align = Qt::AlignRight;
            }
            p.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine, PaintedCaption());
        }
        if (ShowsFocusMark(*this))
            DrawFocusMark(p, rect(), CaptionColor());
    }
    QPainter onscreen(this);
    onscreen.setCompositionMode(QPainter::CompositionMode_Source);
    onscreen.drawImage(0, 0, surface);
}

void CBitmapBtn::SetHover(bool on)
{
    // Moves come in a stream while the pointer is inside; only a real change costs a repaint.
    if (hover_ == on) {
        return;
    }
    hover_ = on;
    update();
}

void CBitmapBtn::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    // Press here and drag out: the first move outside turns hover off. Coming back with the button
    // still held does not light it again; the first move after the release does.
    const bool inside = rect().contains(event->position().toPoint());
    // A button held from elsewhere does not light this one up; one held here keeps the mouse
    // while outside so the release still arrives.
    if (!(leftHeld && !hover_)) {
        if (!inside) {
            SetHover(false);
        } else {
            SetHover(true);
        }
    }
    emit MouseMoved(event->globalPosition().toPoint());
}

void CBitmapBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && window() && !window()->isActiveWindow()) {
        window()->activateWindow();
    }
    QAbstractButton::mousePressEvent(event);
}

void CBitmapBtn::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class comes first: the click and the toggle happen inside it, so a receiver of
    // LeftButtonUp already sees the new checked state.
    QAbstractButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        if (!rect().contains(event->position().toPoint())) {
            SetHover(false);
        }
        emit LeftButtonUp();
    }
}

void CBitmapBtn::leaveEvent(QEvent* event)
{
    SetHover(false);
    QAbstractButton::leaveEvent(event);
}

void CBitmapBtn::SetExpanded(bool on)
{
    if (on == expanded_)
        return;
    expanded_ = on;
    // These flags name which states changed, not their new values. expanded_ is set beforehand so
    // that a client asking in response to the event reads the new one.
    QAccessible::State changed;
    changed.expanded = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void CBitmapBtn::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    // Whether the focus mark is drawn is decided during painting, so gaining or losing focus has
    // to request a paint.
    update();
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event)
{
    SetHover(false);
    QAbstractButton::focusOutEvent(event);
    update();
}

void CBitmapBtn::keyPressEvent(QKeyEvent* event)
{
    if (SwallowPanelKey(event) || event->key() == Qt::Key_Select)
        return;
    if (accessKind_ == AccessKind::Option) {
        // The options of a group are its owner's children of the same kind, in creation order;
        // an arrow moves to the neighbour and picks it, as a click would.
        const bool back = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up;
        const bool ahead = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down;
        if (back || ahead) {
            QList<CBitmapBtn*> options;
            for (CBitmapBtn* b : parentWidget()->findChildren<CBitmapBtn*>(Qt::FindDirectChildrenOnly))
                if (b->accessKind_ == AccessKind::Option && b->isVisible() && b->isEnabled())
                    options.append(b);
            // Hidden and disabled options are not in the list: with A, a disabled B, and C, Right
            // on A picks C. There is no wrap-around; past either end, or if this button is not in
            // the list itself (index -1), nothing moves. The key is accepted even then, which
            // keeps it from the base class, where arrows move the focus between buttons.
            const qsizetype at = options.indexOf(this);
            const qsizetype to = at + (ahead ? 1 : -1);
            if (at >= 0 && to >= 0 && to < options.size()) {
                options[to]->setFocus(Qt::TabFocusReason);
                options[to]->click();
            }
            event->accept();
            return;
        }
    }
    QAbstractButton::keyPressEvent(event);
}

void CBitmapBtn::keyReleaseEvent(QKeyEvent* event)
{
    // Mirrors keyPressEvent: a key withheld from the base class on press must be withheld on
    // release too.
    if (SwallowPanelKey(event) || event->key() == Qt::Key_Select)
        return;
    QAbstractButton::keyReleaseEvent(event);
}

bool CBitmapBtn::event(QEvent* event)
{
    if (event->type() == QEvent::UngrabMouse) {
        SetHover(false);
    }
    // A caption that is cut or shortened is read whole in its tooltip.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && PaintedCaption() != caption_) {
        // Reached only when the button has no tooltip of its own. The comparison is with caption_,
        // so a shorter form set by SetShownCaption counts as cut even when it fits. Returning true
        // ends the event here.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), caption_, this);
        return true;
    }
    return QAbstractButton::event(event);
}

QSize CBitmapBtn::sizeHint() const
{
    // The normal state's picture sets the size; 16 x 16 stands in while that size is not valid.
    const QSize picture = pictures_[0].size();
    return picture.isValid() ? picture : QSize(16, 16);
}

}  // namespace brevak
