/*
 * Draws a mouse from above, from the side and from behind, and the numbered overlays that mark its
 * buttons. The top and side drawings are written in main-window pixels; the painter for a view
 * shifts them by the view's origin, so the same numbers fit both the window and the image.
 * Overlays do the same with the origin of their marker. Marker centres repeat the positions of the
 * drawn buttons, so a button and its marker have to be moved together. Returned painters keep
 * copies of their arguments and can outlive them.
 */
#include "tools/skingen/MouseArt.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "tools/skingen/Art.h"

namespace skingen {

namespace {

constexpr qreal kBadgeRadius = 8;
// Comes to 16 pixels, which OverlaySize adds to the right of and below a marker's centre. The
// hover ring, 12 pixels in radius plus half a pixel of pen, has to fit within it.
constexpr qreal kOverlayReach = kBadgeRadius + 8;  // the glow of a lit badge, plus a pixel
constexpr qreal kCx = 513;                         // centre line of the top view

// The button that an image shows: buttons 4 and 5 are drawn by images 5 and 4.
QString ButtonNumber(int image)
{
    // Markers keep the number of the image, and the swap happens here when the badge is lettered:
    // image 4 reads "5", image 5 reads "4", and other numbers pass through.
    const int button = image == 4 ? 5 : image == 5 ? 4 : image;
    return QString::number(button);
}

void DrawShadow(QPainter& p, const QPainterPath& body, QPointF offset)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Six faint layers, widest first, add up to a soft edge. Half of each stroke lies outside the
    // outline, so the layers reach from 12 pixels down to 2. Where all six overlap, the black
    // covers about 42 percent (1 - (1 - 22/255)^6); in the outermost ring it covers about 9
    // percent.
    for (int i = 6; i >= 1; --i) {
        QPainterPathStroker st;
        st.setWidth(i * 4);
        QPainterPath grown = body.united(st.createStroke(body));
        p.setBrush(QColor(0, 0, 0, 22));
        p.drawPath(grown.translated(offset));
    }
    p.restore();
}

// Runs clockwise from the front, down the right flank to the rear at y = 482 and back up the left.
// The left curves mirror the right ones about kCx with their control points in reverse order, so a
// change on one side needs its counterpart on the other.
QPainterPath TopBody()
{
    QPainterPath b;
    b.moveTo(kCx, 94);
    b.cubicTo(kCx + 44, 92, kCx + 72, 112, kCx + 78, 165);
    b.cubicTo(kCx + 84, 225, kCx + 78, 280, kCx + 86, 345);
    b.cubicTo(kCx + 94, 415, kCx + 70, 482, kCx, 482);
    b.cubicTo(kCx - 70, 482, kCx - 94, 415, kCx - 86, 345);
    b.cubicTo(kCx - 78, 280, kCx - 84, 225, kCx - 78, 165);
    b.cubicTo(kCx - 72, 112, kCx - 44, 92, kCx, 94);
    return b;
}

// Cuts a main button out of the body outline. The region reaches 110 pixels sideways, beyond the
// widest part of the body, so the button's outer edge is the body's own edge. Starting 11 pixels
// from the centre leaves a 22 pixel gap for the 20 pixel wide channel.
QPainterPath TopButton(bool left)
{
    const qreal s = left ? -1 : 1;
    QPainterPath region;
    region.moveTo(kCx + s * 11, 80);
    region.lineTo(kCx + s * 110, 80);
    region.lineTo(kCx + s * 110, 262);
    region.quadTo(kCx + s * 60, 296, kCx + s * 11, 324);
    region.closeSubpath();
    return TopBody().intersected(region);
}

void PaintFront(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath body = TopBody();
    // The shadow has to come before the shell, which then hides all of it except the part that
    // sticks out to the right, below and around the edge.
    DrawShadow(p, body, QPointF(5, 8));

    QLinearGradient shell(QPointF(kCx - 90, 0), QPointF(kCx + 90, 0));
    shell.setColorAt(0, QColor(14, 14, 16));
    shell.setColorAt(0.3, QColor(40, 40, 46));
    shell.setColorAt(0.55, QColor(46, 46, 53));
    shell.setColorAt(1, QColor(12, 12, 14));
    p.setPen(QPen(QColor(6, 6, 7), 1.5));
    p.setBrush(shell);
    p.drawPath(body);

    // Side buttons on the left flank, under the shell edge.
    const QRectF sideFront(kCx - 86, 262, 8, 36), sideBack(kCx - 91, 324, 8, 36);
    for (const QRectF& r : {sideFront, sideBack}) {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, QColor(96, 96, 106));
        g.setColorAt(1, QColor(36, 36, 41));
        p.setPen(QPen(QColor(6, 6, 7), 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 3.5, 3.5);
    }

    // Palm: a soft sheen and a faint grip texture.
    p.save();
    // Keeps the sheen, the hatch and the light bar inside the shell, since their shapes reach past
    // its outline.
    p.setClipPath(body);
    QRadialGradient sheen(QPointF(kCx - 10, 380), 90);
    sheen.setColorAt(0, QColor(255, 255, 255, 26));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawEllipse(QPointF(kCx - 10, 380), 90, 90);
    DrawHatch(p, QRectF(kCx - 90, 330, 180, 160), 5, 6);
    // Rear light bar.
    QPainterPath rim;
    rim.moveTo(kCx - 64, 458);
    rim.quadTo(kCx, 490, kCx + 64, 458);
    QPainterPathStroker st;
    st.setWidth(3);
    st.setCapStyle(Qt::RoundCap);
    p.setBrush(colour::kRed);
    // The pen is off here, so the open curve is turned into a 3 pixel wide outline with round ends
    // and filled with the brush.
    p.drawPath(st.createStroke(rim));
    p.restore();
    // Painted after the restore, so the body clip does not cut the light off at the shell's edge.
    DrawGlow(p, QPointF(kCx, 474), 40, colour::kRed, 60);

    // The two main buttons with their own sheen and a dark seam.
    for (bool left : {true, false}) {
        const QPainterPath b = TopButton(left);
        QLinearGradient g(QPointF(0, 94), QPointF(0, 324));
        g.setColorAt(0, QColor(56, 56, 64));
        g.setColorAt(1, QColor(34, 34, 39));
        p.setPen(QPen(QColor(4, 4, 5), 1.6));
        p.setBrush(g);
        p.drawPath(b);
        p.save();
        p.setClipPath(b);
        // Darkens the outer flank of the button. For the left one the shade starts at kCx - 90 and
        // is gone halfway, at kCx - 45; the right one mirrors it. The rectangle below spans both
        // buttons, and the clip confines it to the current one.
        QLinearGradient edge(QPointF(kCx + (left ? -90 : 90), 0), QPointF(kCx, 0));
        edge.setColorAt(0, QColor(0, 0, 0, 120));
        edge.setColorAt(0.5, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(edge);
        p.drawRect(QRectF(kCx - 100, 80, 200, 260));
        p.restore();
    }

    // Centre channel, wheel and the two buttons behind it.
    p.setPen(QPen(QColor(4, 4, 5), 1));
    p.setBrush(QColor(12, 12, 14));
    p.drawRoundedRect(QRectF(kCx - 10, 184, 20, 134), 6, 6);
    QLinearGradient wheel(QPointF(kCx - 7, 0), QPointF(kCx + 7, 0));
    wheel.setColorAt(0, QColor(30, 30, 34));
    wheel.setColorAt(0.5, QColor(92, 92, 102));
    wheel.setColorAt(1, QColor(30, 30, 34));
    p.setBrush(wheel);
    p.drawRoundedRect(QRectF(kCx - 7, 192, 14, 44), 5, 5);
    p.setPen(QPen(QColor(10, 10, 12, 200), 1));
    // Eleven grooves, from y = 196 to 231, which stay within the wheel's 192 to 236.
    for (qreal y = 196; y < 234; y += 3.5) {
        p.drawLine(QPointF(kCx - 6, y), QPointF(kCx + 6, y));
    }
    // The rectangles centre on y = 266 and y = 300, the centres that Markers gives for images 6
    // and 7 of this view.
    for (int i = 0; i < 2; ++i) {
        const QRectF r(kCx - 7, 256 + 34 * i, 14, 20);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(64, 64, 72));
        g.setColorAt(1, QColor(30, 30, 34));
        p.setPen(QPen(QColor(4, 4, 5), 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 3, 3);
        const QPointF c = r.center();
        const qreal d = i == 0 ? 1.5 : -1.5;  // up on the front button, down on the rear one
        p.setPen(QPen(QColor(170, 170, 180), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygonF({c + QPointF(-3, d), c + QPointF(0, -d), c + QPointF(3, d)}));
    }

    // The emblem on the palm, lit.
    DrawGlow(p, QPointF(kCx, 404), 26, colour::kRed, 90);
    DrawEmblem(p, QRectF(kCx - 17, 387, 34, 34), false);
}

// The profile faces left, with the nose near x = 300. The closing line forms the flat underside at
// y = 452.
QPainterPath SideBody()
{
    QPainterPath s;
    s.moveTo(316, 452);
    s.cubicTo(302, 448, 300, 424, 308, 404);
    s.cubicTo(318, 378, 350, 356, 400, 340);
    s.cubicTo(460, 318, 520, 298, 580, 300);
    s.cubicTo(640, 302, 684, 340, 690, 400);
    s.cubicTo(692, 440, 684, 452, 670, 452);
    s.closeSubpath();
    return s;
}

void PaintSide(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath body = SideBody();
    // Ground shadow.
    QRadialGradient ground(QPointF(500, 456), 220);
    ground.setColorAt(0, QColor(0, 0, 0, 150));
    ground.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.save();
    p.scale(1, 0.08);
    p.drawEllipse(QPointF(500, 456 / 0.08), 220, 220);
    p.restore();

    QLinearGradient shell(QPointF(0, 315), QPointF(0, 452));
    shell.setColorAt(0, QColor(54, 54, 62));
    shell.setColorAt(0.35, QColor(34, 34, 39));
    shell.setColorAt(1, QColor(14, 14, 16));
    p.setPen(QPen(QColor(6, 6, 7), 1.5));
    p.setBrush(shell);
    p.drawPath(body);

    p.save();
    // Holds the grip, seam, sheen and light strip within the shell; several of these shapes run up
    // to or over its edge.
    p.setClipPath(body);
    // Grip panel on the flank.
    QPainterPath grip;
    grip.moveTo(380, 445);
    grip.cubicTo(400, 395, 470, 388, 560, 392);
    grip.cubicTo(620, 394, 660, 410, 676, 445);
    grip.closeSubpath();
    p.setBrush(QColor(18, 18, 21));
    p.setPen(Qt::NoPen);
    p.drawPath(grip);
    DrawHatch(p, grip.boundingRect(), 4, 7);
    // Button seam running from the nose back over the top.
    QPainterPath seam;
    seam.moveTo(306, 412);
    seam.cubicTo(380, 380, 470, 348, 566, 318);
    p.setPen(QPen(QColor(4, 4, 5), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(seam);
    // Top sheen.
    QPainterPath sheen;
    sheen.moveTo(330, 368);
    sheen.cubicTo(420, 332, 530, 296, 640, 314);
    QPainterPathStroker st;
    st.setWidth(5);
    st.setCapStyle(Qt::RoundCap);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawPath(st.createStroke(sheen));
    // Light strip along the skirt.
    QLinearGradient strip(QPointF(320, 0), QPointF(690, 0));
    // Fades in from nothing at x = 320 to full red at x = 431, which is 0.3 of the 370 pixel
    // length, and brightens towards the rear.
    strip.setColorAt(0, QColor(196, 38, 44, 0));
    strip.setColorAt(0.3, colour::kRed);
    strip.setColorAt(1, colour::kRedBright);
    p.fillRect(QRectF(320, 440, 370, 3), strip);
    p.restore();
    DrawGlow(p, QPointF(600, 441), 60, colour::kRed, 50);

    // Thumb buttons.
    for (const QRectF& r : {QRectF(500, 356, 56, 20), QRectF(562, 352, 56, 20)}) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(78, 78, 88));
        g.setColorAt(1, QColor(30, 30, 34));
        p.setPen(QPen(QColor(4, 4, 5), 1.2));
        p.setBrush(g);
        p.drawRoundedRect(r, 8, 8);
    }
    DrawEmblem(p, QRectF(636, 388, 28, 28), false);

    // Wheel and DPI buttons stand out of the top: drawn over the shell, clipped to what shows
    // above its edge (and a few pixels into the slot).
    p.save();
    QPainterPath above;
    above.addRect(QRectF(430, 280, 110, 70));
    // Subtracting the body moved down by 4 pixels leaves the area above the shell plus a 4 pixel
    // strip inside its edge. The wheel and buttons can then be drawn whole after the shell and
    // still look sunk into it.
    p.setClipPath(above.subtracted(body.translated(0, 4)));
    QRadialGradient wheel(QPointF(452, 328), 22);
    wheel.setColorAt(0, QColor(96, 96, 106));
    wheel.setColorAt(1, QColor(30, 30, 34));
    p.setPen(QPen(QColor(4, 4, 5), 1));
    p.setBrush(wheel);
    p.drawEllipse(QPointF(458, 334), 19, 19);
    p.setPen(QPen(QColor(10, 10, 12, 200), 1));
    // Ribs on the upper part of the rim, one every 12 degrees. The sine is negated because y grows
    // downwards.
    for (int a = 30; a <= 150; a += 12) {
        const double rad = a * M_PI / 180;
        const QPointF d(std::cos(rad), -std::sin(rad));
        p.drawLine(QPointF(458, 334) + d * 14, QPointF(458, 334) + d * 19);
    }
    for (const QPointF top : {QPointF(490, 304), QPointF(520, 297)}) {
        QLinearGradient g(top, top + QPointF(0, 14));
        g.setColorAt(0, QColor(84, 84, 94));
        g.setColorAt(1, QColor(36, 36, 41));
        p.setPen(QPen(QColor(4, 4, 5), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(top.x() - 9, top.y(), 18, 18), 4, 4);
    }
    p.restore();
}

// Unlike the other two views, this one works in image pixels and centres itself on the given
// width. The rear markers are fixed numbers, so they fit only the width of 230 from ViewSize,
// where cx is 115.
void PaintBack(QPainter& p, QSize size)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cx = size.width() / 2.0;
    QPainterPath b;
    b.moveTo(cx - 88, 140);
    b.cubicTo(cx - 100, 90, cx - 70, 24, cx, 22);
    b.cubicTo(cx + 70, 24, cx + 96, 90, cx + 86, 140);
    b.closeSubpath();
    QRadialGradient ground(QPointF(cx, 142), 110);
    ground.setColorAt(0, QColor(0, 0, 0, 140));
    ground.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawEllipse(QRectF(cx - 110, 136, 220, 12));
    QLinearGradient shell(QPointF(cx - 95, 0), QPointF(cx + 95, 0));
    shell.setColorAt(0, QColor(14, 14, 16));
    shell.setColorAt(0.45, QColor(48, 48, 55));
    shell.setColorAt(1, QColor(12, 12, 14));
    p.setPen(QPen(QColor(6, 6, 7), 1.5));
    p.setBrush(shell);
    p.drawPath(b);
    p.fillRect(QRectF(cx - 60, 126, 120, 3), colour::kRed);
    DrawGlow(p, QPointF(cx, 127), 50, colour::kRed, 60);
    // Thumb buttons seen edge-on on the left flank.
    for (const QRectF& r : {QRectF(cx - 100, 78, 12, 16), QRectF(cx - 101, 98, 12, 16)}) {
        p.setPen(QPen(QColor(4, 4, 5), 1));
        p.setBrush(QColor(70, 70, 78));
        p.drawRoundedRect(r, 4, 4);
    }
    DrawEmblem(p, QRectF(cx - 14, 64, 28, 28), false);
}

}  // namespace

QPoint ViewOrigin(MouseView view)
{
    switch (view) {
        case MouseView::Front:
            return {395, 65};
        case MouseView::Side:
            return {290, 226};
        case MouseView::Back:
            return {0, 0};
    }
    return {};
}

QSize ViewSize(MouseView view)
{
    switch (view) {
        case MouseView::Front:
            return {230, 435};
        case MouseView::Side:
            return {410, 240};
        case MouseView::Back:
            return {230, 160};
    }
    return {};
}

// The tables are built on first use and last until the program ends, so the returned reference
// stays valid. Each origin lies at least 15 pixels left of and above its centre, which leaves room
// for the badge and ring on those sides.
const std::vector<ButtonMarker>& Markers(MouseView view)
{
    // Origins are where the main window draws each overlay; the centres sit on the buttons of
    // the drawings above, inside the area each origin leaves for the image.
    static const std::vector<ButtonMarker> front = {
        {1, {350, 102}, {kCx - 46, 170}}, {2, {550, 102}, {kCx + 53, 170}},
        {3, {498, 190}, {kCx, 214}},      {4, {350, 247}, {kCx - 82, 280}},
        {5, {350, 315}, {kCx - 87, 342}}, {6, {498, 250}, {kCx, 266}},
        {7, {498, 285}, {kCx, 300}},
    };
    static const std::vector<ButtonMarker> side = {
        {1, {400, 155}, {420, 346}}, {2, {335, 155}, {352, 374}}, {3, {415, 250}, {458, 320}},
        {4, {490, 270}, {528, 366}}, {5, {545, 265}, {590, 362}}, {6, {460, 158}, {490, 311}},
        {7, {487, 158}, {520, 304}},
    };
    static const std::vector<ButtonMarker> back = {
        {4, {0, 0}, {21, 86}},
        {5, {0, 0}, {20, 106}},
    };
    switch (view) {
        case MouseView::Front:
            return front;
        case MouseView::Side:
            return side;
        case MouseView::Back:
            return back;
    }
    return front;
}

// Front image 1 has its centre at (467, 170) and its origin at (350, 102), which gives 467 + 16 -
// 350 = 133 by 170 + 16 - 102 = 84 pixels. Rounding up keeps a fractional centre from losing its
// last column or row.
QSize OverlaySize(const ButtonMarker& m)
{
    return {int(std::ceil(m.centre.x() + kOverlayReach)) - m.origin.x(),
            int(std::ceil(m.centre.y() + kOverlayReach)) - m.origin.y()};
}

Painter MouseViewPainter(MouseView view)
{
    return [view](QPainter& p, QSize size) {
        // Moves window coordinates to image coordinates: the front view's origin (395, 65) becomes
        // the top left pixel. For the rear view the shift is zero.
        p.translate(-ViewOrigin(view));
        switch (view) {
            case MouseView::Front:
                PaintFront(p);
                break;
            case MouseView::Side:
                PaintSide(p);
                break;
            case MouseView::Back:
                PaintBack(p, size);
                break;
        }
    };
}

Painter OverlayPainter(MouseView, const ButtonMarker& marker, bool over)
{
    // The marker is captured by value, so the painter does not depend on the caller's reference.
    // Its centre is in window pixels, hence the shift by its origin.
    return [marker, over](QPainter& p, QSize) {
        p.translate(-marker.origin);
        p.setRenderHint(QPainter::Antialiasing);
        // The ring appears only in the hover image and goes below the badge, 4 pixels outside its
        // rim.
        if (over) {
            p.setPen(QPen(QColor(255, 120, 110, 200), 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(marker.centre, kBadgeRadius + 4, kBadgeRadius + 4);
        }
        DrawBadge(p, marker.centre, kBadgeRadius, ButtonNumber(marker.image), over);
    };
}

}  // namespace skingen
