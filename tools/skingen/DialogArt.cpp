#include "tools/skingen/DialogArt.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cstdlib>

#include "tools/skingen/Art.h"

namespace skingen {

namespace {

// Dialog body: charcoal, red frame, and a title strip of titleHeight pixels.
void DialogFrame(QPainter& p, QSize size, int titleHeight)
{
    const QRectF r(0, 0, size.width(), size.height());
    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    bg.setColorAt(0, QColor(26, 26, 30));
    bg.setColorAt(1, QColor(15, 15, 17));
    p.fillRect(r, bg);
    DrawHatch(p, r, 6, 4);
    QLinearGradient title(QPointF(0, 0), QPointF(0, titleHeight));
    title.setColorAt(0, QColor(40, 40, 46));
    title.setColorAt(1, QColor(24, 24, 28));
    p.fillRect(QRectF(0, 0, r.width(), titleHeight), title);
    DrawAccentLine(p, QPointF(0, titleHeight - 0.5), QPointF(r.width(), titleHeight - 0.5), 1.0);
    p.setPen(colour::kMenuHot);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, 0, r.width() - 1, r.height() - 1));
    p.setPen(QColor(0, 0, 0));
    p.drawRect(QRectF(1, 1, r.width() - 3, r.height() - 3));
}

void GroupBox(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour::kBorder, 1));
    p.setBrush(QColor(255, 255, 255, 5));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.restore();
}

// A label band: where the dialog writes a heading, with a red tick at its left.
void LabelBand(QPainter& p, const QRectF& r)
{
    p.fillRect(r, QColor(255, 255, 255, 8));
    p.fillRect(QRectF(r.left(), r.top() + 3, 2, r.height() - 6), colour::kMenuHot);
}

}  // namespace

void PaintProfileList(QPainter& p, QSize size)
{
    DialogFrame(p, size, 31);
    // The list box (its own brush is RGB 40, 40, 40) and the New / Delete plates below it.
    p.fillRect(QRectF(2, 31, size.width() - 4, 544), QColor(40, 40, 40));
    DrawButtonPlate(p, QRectF(0, 575, 100, 23), ButtonState::Normal, 2);
    DrawButtonPlate(p, QRectF(110, 575, 120, 23), ButtonState::Normal, 2);
}

void PaintMacroManager(QPainter& p, QSize size)
{
    DialogFrame(p, size, 47);  // holds the title (0..31) and the close button (17..41)
    // Three columns: names, keystrokes, options; each with a heading band.
    LabelBand(p, QRectF(16, 60, 118, 18));
    LabelBand(p, QRectF(148, 60, 118, 18));
    LabelBand(p, QRectF(279, 60, 118, 18));
    DrawInset(p, QRectF(19, 80, 113, 275), 3);
    DrawInset(p, QRectF(151, 80, 113, 275), 3);
    GroupBox(p, QRectF(279, 80, 134, 275));
    // The loop-count field: its text is dark, so it sits on a light face.
    p.fillRect(QRectF(297, 332, 83, 14), QColor(148, 148, 148));
    p.setPen(QColor(20, 20, 22));
    p.drawRect(QRectF(297, 332, 82, 13));
    DrawAccentLine(p, QPointF(290, 290.5), QPointF(402, 290.5));
    DrawAccentLine(p, QPointF(14, 361.5), QPointF(size.width() - 14, 361.5));
    DrawEmblem(p, QRectF(size.width() - 66, 300, 52, 52));
}

void PaintMacroAssignment(QPainter& p, QSize size)
{
    DialogFrame(p, size, 31);
    DrawEmblem(p, QRectF(10, 6, 20, 20), false);
    GroupBox(p, QRectF(8, 52, 188, 190));
    GroupBox(p, QRectF(208, 52, 186, 190));
    // The name field with its drop-down arrow (42, 128)-(151, 144).
    DrawInset(p, QRectF(41, 127, 111, 18), 2);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(136, 128, 15, 16), colour::kMenu);
    const QPointF c(143.5, 136);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::kText);
    p.drawPolygon(
        QPolygonF({c + QPointF(-3.5, -1.5), c + QPointF(3.5, -1.5), c + QPointF(0, 2.5)}));
    // Row bands behind the three run modes.
    for (int k = 0; k < 3; ++k) {
        p.fillRect(QRectF(214, 68 + 50 * k, 174, 36), QColor(255, 255, 255, k == 1 ? 8 : 4));
    }
    DrawAccentLine(p, QPointF(14, 243.5), QPointF(size.width() - 14, 243.5));
}

void PaintKeyCapture(QPainter& p, QSize size)
{
    DialogFrame(p, size, 31);
    DrawEmblem(p, QRectF(10, 6, 20, 20), false);
    // Prompt band, the key field and the button row (OK and Cancel of 54 x 28 at y 118).
    LabelBand(p, QRectF(20, 40, size.width() - 40, 20));
    DrawInset(p, QRectF(40, 66, size.width() - 80, 32), 4);
    p.setRenderHint(QPainter::Antialiasing);
    DrawGlow(p, QPointF(size.width() / 2.0, 82), 60, colour::kMenu, 50);
    DrawAccentLine(p, QPointF(14, 110.5), QPointF(size.width() - 14, 110.5));
}

void PaintSplash(QPainter& p, QSize size)
{
    const QRectF r(0, 0, size.width(), size.height());
    QRadialGradient bg(QPointF(r.width() * 0.5, r.height() * 0.42), r.width() * 0.7);
    bg.setColorAt(0, QColor(44, 18, 20));
    bg.setColorAt(0.5, QColor(20, 14, 16));
    bg.setColorAt(1, QColor(8, 8, 9));
    p.fillRect(r, bg);
    DrawHatch(p, r, 7, 6);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(r.width() / 2, 170);
    for (int k = 0; k < 4; ++k) {
        p.setPen(QPen(QColor(143, 32, 32, 110 - k * 25), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 100 + k * 34, 100 + k * 34);
    }
    DrawGlow(p, c, 130, colour::kRed, 110);
    DrawEmblem(p, QRectF(c.x() - 85, c.y() - 85, 170, 170));
    p.setPen(colour::kText);
    QFont name = ArtFont(46, QFont::Black);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    p.setFont(name);
    // Letter spacing also follows the last letter: shift by half of it to centre the word.
    p.drawText(QRectF(5, 282, r.width(), 60), Qt::AlignCenter, QStringLiteral("BREVAK"));
    DrawAccentLine(p, QPointF(120, 345.5), QPointF(r.width() - 120, 345.5), 1.5);
    QFont sub = ArtFont(14, QFont::DemiBold);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(sub);
    p.setPen(QColor(220, 120, 120));
    p.drawText(QRectF(3, 352, r.width(), 30), Qt::AlignCenter, QStringLiteral("10800 DPI"));
    // A row of level segments along the bottom, brightest in the middle.
    for (int i = 0; i < 24; ++i) {
        const qreal x = r.width() / 2 - 24 * 9 / 2.0 + i * 9;
        const int glow = 255 - std::abs(i * 2 - 23) * 9;
        p.fillRect(QRectF(x, 398, 6, 3), QColor(glow, glow / 5, glow / 5));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(colour::kMenuHot);
    p.drawRect(QRectF(0, 0, r.width() - 1, r.height() - 1));
}

void PaintProgramIcon(QPainter& p, QSize size)
{
    // The same drawing as packaging/icons/brevak-10800dpi.svg (a 256 unit square).
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 256.0, size.height() / 256.0);
    QLinearGradient bg(QPointF(0, 0), QPointF(0, 256));
    bg.setColorAt(0, QColor(0x2a, 0x2a, 0x30));
    bg.setColorAt(1, QColor(0x0e, 0x0e, 0x10));
    p.setPen(QPen(QColor(0x8f, 0x20, 0x20), 8));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
    QLinearGradient claw(QPointF(51, 218), QPointF(205, 38));
    claw.setColorAt(0, QColor(0x6f, 0x29, 0x29));
    claw.setColorAt(0.6, QColor(0xc4, 0x26, 0x2c));
    claw.setColorAt(1, QColor(0xf0, 0x40, 0x40));
    p.setPen(Qt::NoPen);
    p.setBrush(claw);
    p.translate(-15.36, 0);  // centres the strokes on the tile
    for (int i = 0; i < 3; ++i) {
        const qreal dx = i * 38.4;
        QPainterPath s;
        s.moveTo(61.4 + dx, 204.8);
        s.cubicTo(76.8 + dx, 148.5, 102.4 + dx, 92.2, 148.5 + dx, 46.1);
        s.cubicTo(128 + dx, 97.3, 112.6 + dx, 148.5, 92.2 + dx, 204.8);
        s.closeSubpath();
        p.drawPath(s);
    }
}

}  // namespace skingen
