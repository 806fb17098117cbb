// The skinned push button: one of four state pictures cut from skin images, an optional caption
// over it, its own hover tracking, and a toggle mode.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include "skin/SkinBitmap.h"

namespace brevak {

class CBitmapBtn : public QAbstractButton {
    Q_OBJECT
public:
    enum Alignment { kAlignCentre = 0, kAlignLeft = 1, kAlignRight = 2 };
    enum class State { Normal, Hover, Pressed, Disabled };

    // A visible child of parent at rect (parent coordinates) with the owner's control id.
    CBitmapBtn(const QRect& rect, QWidget* parent, int controlId);
    explicit CBitmapBtn(QWidget* parent = nullptr);

    int ControlId() const { return controlId_; }
    void SetControlId(int id) { controlId_ = id; }

    // Cuts (x0, y0)-(x1, y1) from each source into its state picture; a null source leaves that
    // state's picture as it was.
    void SetBitmaps(int x0, int y0, int x1, int y1, const SkinBitmap& normal,
                    const SkinBitmap& hover, const SkinBitmap& pressed, const SkinBitmap& disabled);

    void SetCaption(const QString& text);
    QString Caption() const { return caption_; }
    // What is painted instead of the caption (a shorter form of it); empty paints the caption.
    // Either is elided when it does not fit; a cut text shows the whole caption as its tooltip.
    void SetShownCaption(const QString& text);
    QString ShownCaption() const { return shown_.isEmpty() ? caption_ : shown_; }
    // Keeps the caption clear of the picture's right end (a drop-down's arrow).
    void SetCaptionEndMargin(int pixels);
    // The caption as painted, elided when too long.
    QString PaintedCaption() const;
    // Empty face: the default face. Height in pixels (default 14).
    void SetCaptionFont(const QString& face, int height);
    void SetCaptionAlignment(int alignment);
    // The font and the rectangle the caption is painted with; a longer caption is elided.
    QFont CaptionFont() const;
    QRect CaptionBox() const { return rect().adjusted(5, 0, -endMargin_, 0); }
    int CaptionFontHeight() const { return fontHeight_; }
    void SetCaptionColors(const QColor& normal, const QColor& hover, const QColor& disabled,
                          const QColor& pressed);

    // In toggle mode each release over the button flips the toggled-on state, which shows the
    // pressed picture until the next release; the owner gets clicked() as usual.
    void SetToggleMode(bool on);
    bool ToggleMode() const { return isCheckable(); }
    bool IsToggledOn() const { return isChecked(); }
    void SetToggledOn(bool on) { setChecked(on); }

    // What the button is to assistive technology and the keyboard: a plain button, an on/off
    // toggle, one option of a group, a drop-down that opens a menu, or a section header that
    // opens and closes its section.
    enum class AccessKind { Button, Toggle, Option, MenuButton, Header };
    void SetAccessKind(AccessKind kind) { accessKind_ = kind; }
    AccessKind GetAccessKind() const { return accessKind_; }
    // A header's section is open; tells a listening client.
    void SetExpanded(bool on);
    bool IsExpanded() const { return expanded_; }

    bool IsHovering() const { return hover_; }
    // Which picture the next paint shows.
    State CurrentState() const;
    const SkinBitmap& Picture(State state) const;
    QColor CaptionColor() const;

signals:
    // Every mouse move over the button (or while it holds the mouse), in screen coordinates,
    // so the owner can track the pointer across its buttons.
    void MouseMoved(QPoint globalPos);
    // The left button went up on this button (both modes), after the click.
    void LeftButtonUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    QSize sizeHint() const override;

private:
    void SetHover(bool on);

    int controlId_ = 0;
    SkinBitmap pictures_[4];
    QString caption_;
    QString shown_;
    int endMargin_ = 0;
    QString face_;
    int fontHeight_ = 14;
    int alignment_ = kAlignLeft;
    QColor normalColor_{253, 253, 253};
    QColor hoverColor_{253, 253, 253};
    QColor disabledColor_{253, 253, 253};
    QColor pressedColor_{253, 253, 253};
    bool hover_ = false;
    AccessKind accessKind_ = AccessKind::Button;
    bool expanded_ = false;
};

}  // namespace brevak
