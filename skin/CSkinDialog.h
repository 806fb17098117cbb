// A frameless modal dialog drawn from one skin image: painted buttons that change their image
// under the pointer, Tab stops with the focus mark on them, and a drag by the background.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "skin/AccessiblePart.h"
#include "skin/SkinBitmap.h"

namespace brevak {

class PartFocus;
class SkinImages;
class WindowDrag;

// How a dialog tells the user something (tests record it instead of showing a box).
using SkinMessageFn =
    std::function<void(QWidget* owner, const QString& text, const QString& caption)>;
// The desktop's message box with an OK button.
SkinMessageFn DesktopMessageBox();

class CSkinDialog : public QDialog, public AccessiblePartsSource {
    Q_OBJECT
public:
    // A painted button: its images are skin names; the text is drawn centred in white.
    struct Area {
        QRect rect;
        QString normalImage;
        QString overImage;
        QString text;
        QString tip = QString();  // the tooltip; empty: the text
    };

    // What the keys do in the dialog: Tab and the arrows move among its painted parts and
    // child controls, or every key is the dialog's own (a dialog that captures the key pressed).
    enum class Keys { AmongParts, Captured };

    // Loads `background`; the window takes its size, or fallbackSize when it cannot be loaded.
    CSkinDialog(SkinImages& skins, const QString& background, QSize fallbackSize, QWidget* parent,
                Keys keys = Keys::AmongParts);
    ~CSkinDialog() override;

    bool BackgroundLoaded() const { return !background_.isNull(); }
    // The area under the pointer; -1 for none.
    int HoverArea() const { return hover_; }

    // `font`, made smaller (down to 9 pixels) until `text` drawn with `flags` fits `rect`:
    // translations are longer than the artwork's fields.
    static QFont FitFont(QFont font, const QRect& rect, const QString& text, int flags);
    const Area& AreaAt(int index) const { return areas_.at(index); }
    const WindowDrag& Drag() const { return *drag_; }

    // The painted buttons, named by their text or, without one, their tooltip; then the painted
    // texts that are read as they are.
    int AccessiblePartCount() const override
    {
        return static_cast<int>(areas_.size() + labels_.size());
    }
    AccessiblePart DescribePart(int index) const override;
    bool PressPart(int index) override;
    int FocusedPart() const override;
    // A dialog whose keys are captured keeps the keyboard where it is.
    bool TakesPartFocus() const override { return keys_ != nullptr; }
    void FocusPart(int index) override;

protected:
    int AddArea(Area area);
    void SetAreaText(int index, const QString& text);
    // A text the dialog paints itself (a prompt), for assistive technology; its part index.
    // Labels are added after the last area.
    int AddLabel(const QRect& rect, const QString& text);
    void SetLabelText(int index, const QString& text);
    void SetTextFont(const QFont& font) { textFont_ = font; }
    const QFont& TextFont() const { return textFont_; }
    SkinImages& Skins() { return skins_; }

    // A click (press and release) on area `index`.
    virtual void OnAreaClicked(int index) = 0;
    // A press outside every area; true when the dialog used it, else it starts a drag.
    virtual bool OnBackgroundPress(QPoint) { return false; }
    // Draws what lies between the background and the areas.
    virtual void PaintContent(QPainter&) {}

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int AreaUnder(QPoint pos) const;
    void SetHover(int index);

    SkinImages& skins_;
    SkinBitmap background_;
    QFont textFont_;
    std::vector<Area> areas_;
    std::vector<std::pair<QRect, QString>> labels_;
    int hover_ = -1;
    int pressed_ = -1;
    WindowDrag* drag_ = nullptr;
    std::unique_ptr<PartFocus> keys_;  // null when the keys are captured
};

}  // namespace brevak
