// The main window's picture, composed off-screen in a fixed order and copied in one transfer.
#include <QPaintEvent>
#include <QPainter>

#include "app/CMouseConfigurationDlg.h"
#include "panels/CDlgadvance.h"
#include "skin/CBitmapBtn.h"
#include "skin/SkinImages.h"

namespace brevak {

using namespace layout;

// The event's region is ignored: Compose draws the complete picture each time, whatever part was
// exposed.
void CMouseConfigurationDlg::paintEvent(QPaintEvent*)
{
    surface_.Paint([this](QPainter& p) { Compose(p); });
}

namespace {
// Compose and FirstFramePictures share these constants, so both hand over a picture's name in
// exactly the same spelling.
constexpr char16_t kMain[] = u"/skins/main.png";
constexpr char16_t kLogo[] = u"Skins\\Logo.png";
constexpr char16_t kMiddle[] = u"Skins\\BK_MainMid.png";
constexpr char16_t kMouseFront[] = u"Skins\\Mouse\\Front\\MouseFront.png";
constexpr char16_t kMouseSide[] = u"Skins\\Mouse\\Side\\MouseSide.png";
constexpr char16_t kLeft[] = u"/Skins/BK_MainLeft.png";
constexpr char16_t kMouseLogo[] = u"Skins\\MLogo.png";
}  // namespace

QStringList CMouseConfigurationDlg::FirstFramePictures() const
{
    // The large ones, which take most of a first frame's time to decode.
    QStringList names;
    // Only the mouse picture of the view now shown is listed. The last name belongs to CDlgadvance
    // and is not drawn by Compose.
    for (const char16_t* name :
         {kMain, kLogo, kMiddle, view_ == View::Top ? kMouseFront : kMouseSide, kLeft, kMouseLogo,
          CDlgadvance::kBackgroundImage})
        names << QString::fromUtf16(name);
    return names;
}

// Draws from back to front, so the order of calls decides what covers what: background, mouse,
// button pictures, left column, and last the note or notice.
void CMouseConfigurationDlg::Compose(QPainter& p)
{
    SkinImages& s = skins_;
    s.DrawSkinImage(p, kMain, 0, 0);

    s.DrawSkinImage(p, kLogo, 20, 32);
    s.DrawSkinImage(p, kMiddle, 262, 2);

    const bool top = view_ == View::Top;
    if (top) {
        s.DrawSkinImage(p, kMouseFront, 395, 65);
    } else {
        s.DrawSkinImage(p, kMouseSide, 290, 226);
    }
    // All seven pictures on every paint; the selected button's in its over state.
    for (int button = 0; button < kButtons; ++button) {
        // Picture numbers start at 1 while buttons and the position tables start at 0. For n = 3
        // on a selected button in the top view, the file is "Skins/Mouse/Front/F-3-over.png",
        // placed at kTopImages[2].
        const int n = ImageNumber(button);
        const bool over = selected_ == button;
        const QString name = top ? QStringLiteral("Skins/Mouse/Front/F-%1-%2.png")
                                 : QStringLiteral("Skins/Mouse/Side/S-%1-%2.png");
        const QPoint at = (top ? kTopImages : kSideImages)[n - 1];
        s.DrawSkinImage(p, name.arg(n).arg(over ? "over" : "normal"), at.x(), at.y());
    }

    // Pen and caption font set here hold for all the left column's text below.
    p.setPen(Qt::white);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setFont(captionFont_);
    const auto tr = [this](TextId id) { return QString::fromStdString(language_.Text(id)); };
    // Positions come from the header widget's geometry, so the painted column follows it when it
    // moves.
    const QRect header = buttonHeader_->geometry();
    s.DrawSkinImage(p, kLeft, header.left(), header.top());
    s.DrawSkinImage(p, kMouseLogo, 40, 525);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (buttonsExpanded_) {
        // QRect::bottom() is the last row inside the rectangle, so one more gives the first row
        // below: top 100 and height 20 give 119, then 120.
        const int bottom = header.bottom() + 1;
        s.DrawSkinImage(p, u"/Skins/ButtonAssignment/BK_ButtonAssignment.png", header.left(),
                        bottom);
        for (int k = 0; k < kButtons; ++k) {
            // Rows are 20 pixels apart and each box is 84 wide and 14 high; the first starts at
            // bottom + 29, the second at bottom + 49.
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
        // Takes right and bottom as exclusive edges and subtracts one for QRect's inclusive
        // corner, so topEdge + 20 to topEdge + 40 is 20 rows high.
        const auto box = [](int l, int t, int r, int b) {
            return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
        };
        p.drawText(box(left + 17, topEdge + 20, right, topEdge + 40), flags, tr(TextId::TextXAxis));
        p.drawText(box(left + 17, topEdge + 80, right, topEdge + 100), flags,
                   tr(TextId::TextYAxis));
        // Numbers 1 to 10 stand 21 pixels apart, from left + 24 to left + 213. The Y row lies 60
        // below the X row, as its caption does.
        for (int k = 0; k < 10; ++k) {
            const QString n = QString::number(k + 1);
            p.drawText(box(left + 24 + 21 * k, topEdge + 57, right, topEdge + 77), flags, n);
            p.drawText(box(left + 24 + 21 * k, topEdge + 117, right, topEdge + 137), flags, n);
        }
    }

    // A notice takes the standing note's place in the same rectangle and returns early, so
    // anything drawn on every paint has to come before this block.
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
