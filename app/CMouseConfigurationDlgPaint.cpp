// The main window's picture, composed off-screen in a fixed order and copied in one transfer.
#include <QPaintEvent>
#include <QPainter>

#include "app/CMouseConfigurationDlg.h"
#include "skin/CBitmapBtn.h"
#include "skin/SkinImages.h"

namespace brevak {

using namespace layout;

void CMouseConfigurationDlg::paintEvent(QPaintEvent*)
{
    surface_.Paint([this](QPainter& p) { Compose(p); });
}

void CMouseConfigurationDlg::Compose(QPainter& p)
{
    SkinImages& s = skins_;
    s.DrawSkinImage(p, u"/skins/main.png", 0, 0);

    s.DrawSkinImage(p, u"Skins\\Logo.png", 20, 32);
    s.DrawSkinImage(p, u"Skins\\BK_MainMid.png", 262, 2);

    const bool top = view_ == View::Top;
    if (top) {
        s.DrawSkinImage(p, u"Skins\\Mouse\\Front\\MouseFront.png", 395, 65);
    } else {
        s.DrawSkinImage(p, u"Skins\\Mouse\\Side\\MouseSide.png", 290, 226);
    }
    // All seven pictures on every paint; the selected button's in its over state.
    for (int button = 0; button < kButtons; ++button) {
        const int n = ImageNumber(button);
        const bool over = selected_ == button;
        const QString name = top ? QStringLiteral("Skins/Mouse/Front/F-%1-%2.png")
                                 : QStringLiteral("Skins/Mouse/Side/S-%1-%2.png");
        const QPoint at = (top ? kTopImages : kSideImages)[n - 1];
        s.DrawSkinImage(p, name.arg(n).arg(over ? "over" : "normal"), at.x(), at.y());
    }

    p.setPen(Qt::white);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setFont(captionFont_);
    const auto tr = [this](TextId id) { return QString::fromStdString(language_.Text(id)); };
    const QRect header = buttonHeader_->geometry();
    s.DrawSkinImage(p, u"/Skins/BK_MainLeft.png", header.left(), header.top());
    s.DrawSkinImage(p, u"Skins\\MLogo.png", 40, 525);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (buttonsExpanded_) {
        const int bottom = header.bottom() + 1;
        s.DrawSkinImage(p, u"/Skins/ButtonAssignment/BK_ButtonAssignment.png", header.left(),
                        bottom);
        for (int k = 0; k < kButtons; ++k) {
            const QRect box(QPoint(header.left() + 11, bottom + 29 + 20 * k),
                            QPoint(header.left() + 95 - 1, bottom + 43 + 20 * k - 1));
            p.drawText(box, flags, tr(ButtonCaptionText(k + 1)));
        }
    }

    if (axisExpanded_) {
        const QRect axis = axisHeader_->geometry();
        const int left = axis.left();
        const int right = axis.right() + 1;
        const int topEdge = axis.bottom() + 1;
        s.DrawSkinImage(p, u"/Skins/XYSensitivity/BK_XYSensSetting.png", left, topEdge);
        const auto box = [](int l, int t, int r, int b) {
            return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
        };
        p.drawText(box(left + 17, topEdge + 20, right, topEdge + 40), flags, tr(TextId::TextXAxis));
        p.drawText(box(left + 17, topEdge + 80, right, topEdge + 100), flags,
                   tr(TextId::TextYAxis));
        for (int k = 0; k < 10; ++k) {
            const QString n = QString::number(k + 1);
            p.drawText(box(left + 24 + 21 * k, topEdge + 57, right, topEdge + 77), flags, n);
            p.drawText(box(left + 24 + 21 * k, topEdge + 117, right, topEdge + 137), flags, n);
        }
    }

    if (!notice_.isEmpty()) {
        // Amber: it asks for attention, unlike the standing note, without reading as an error.
        p.save();
        p.setPen(QColor(255, 196, 96));
        p.setFont(noticeFont_);
        p.drawText(noteRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, notice_);
        p.restore();
        return;
    }
    p.setFont(noteFont_);
    p.drawText(noteRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               tr(TextId::TextColorNote));
}

}  // namespace brevak
