/*
 * Paints the main window's background and the pictures laid over it: logos, section headers,
 * panels, window buttons, drop-downs and slider bars. PaintMainBackground draws the whole window
 * in window pixels, and MainPiece runs that same drawing shifted, so pieces cut from it match at
 * their edges. The section pictures use their own coordinates from (0, 0), and the controls come
 * as lambdas that hold their state by value. PaintMainBackground and DrawStage restore the
 * painter, but many of the others leave pens, brushes, hints or a translation behind, so a picture
 * should start with a fresh painter.
 */
#include "tools/skingen/MainWindowArt.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace skingen {

namespace {

// Rectangles of the main window's regions (window pixels).
const QRectF kTitle(0, 0, 1000, 31);
const QRectF kLeft(12, 36, 258, 562);
// Spans 274 to 730 across and 36 to 598 down, between the left panel, which ends at 270, and the
// right one, which starts at 732. The spotlight and the floor in DrawStage use literal window
// coordinates and do not follow a change made here.
const QRectF kStage(274, 36, 456, 562);
const QRectF kRight(732, 29, 266, 568);

void DrawStage(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(kStage.topLeft(), kStage.bottomLeft());
    g.setColorAt(0, QColor(18, 18, 21));
    g.setColorAt(1, QColor(12, 12, 14));
    p.setPen(QPen(colour::kBorder, 1));
    p.setBrush(g);
    p.drawRoundedRect(kStage.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    // The glow and the largest ring have a radius of 300 around x 513, so they reach from 213 to
    // 813 and would spill over both side panels without this clip. It is set after the outline and
    // inset by one pixel, so the border is not painted over.
    p.setClipRect(kStage.adjusted(1, 1, -1, -1));
    // A dim red spotlight behind the mouse, and a target of thin rings like a sensor's view.
    const QPointF centre(513, 290);
    DrawGlow(p, centre, 300, colour::kMenu, 70);
    p.setBrush(Qt::NoBrush);
    for (int r = 60; r <= 300; r += 60) {
        // Rings have an alpha of 10, except the one of radius 180, which gets 16 and stands out
        // slightly.
        p.setPen(QPen(QColor(255, 255, 255, 10 + (r == 180 ? 6 : 0)), 1));
        p.drawEllipse(centre, r, r);
    }
    p.setPen(QPen(QColor(255, 255, 255, 12), 1, Qt::DashLine));
    p.drawLine(QPointF(centre.x(), kStage.top()), QPointF(centre.x(), kStage.bottom()));
    p.drawLine(QPointF(kStage.left(), centre.y()), QPointF(kStage.right(), centre.y()));
    // Corner brackets frame the picture.
    p.setPen(QPen(colour::kMenu, 2));
    // Distance of the brackets from the stage edge, and the length of their arms. The top-left one
    // runs (284, 64), (284, 46), (302, 46); drawing each as one polyline joins the strokes at the
    // corner.
    const qreal m = 10, l = 18;
    const QRectF f = kStage.adjusted(m, m, -m, -m);
    p.drawPolyline(
        QPolygonF({f.topLeft() + QPointF(0, l), f.topLeft(), f.topLeft() + QPointF(l, 0)}));
    p.drawPolyline(
        QPolygonF({f.topRight() + QPointF(0, l), f.topRight(), f.topRight() + QPointF(-l, 0)}));
    p.drawPolyline(QPolygonF(
        {f.bottomLeft() + QPointF(0, -l), f.bottomLeft(), f.bottomLeft() + QPointF(l, 0)}));
    p.drawPolyline(QPolygonF(
        {f.bottomRight() + QPointF(0, -l), f.bottomRight(), f.bottomRight() + QPointF(-l, 0)}));
    // The floor under the view buttons.
    QLinearGradient floor(QPointF(0, 505), QPointF(0, 598));
    // Starts fully transparent at y 505, so the shading has no visible upper edge, and is darkest
    // at 598, the bottom of the stage.
    floor.setColorAt(0, QColor(0, 0, 0, 0));
    floor.setColorAt(1, QColor(0, 0, 0, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(floor);
    p.drawRect(QRectF(kStage.left(), 505, kStage.width(), 93));
    // Also drops the clip, without which the bottom bar and window frame painted later would be
    // cut away.
    p.restore();
}

}  // namespace

// Paints from back to front: gradient and hatch, title strip, the three regions, bottom bar, then
// the frame over everything. The fills and the frame follow the given size, but the regions and
// title details sit at fixed positions, so another size does not rearrange the layout.
void PaintMainBackground(QPainter& p, QSize size)
{
    p.save();
    QLinearGradient bg(QPointF(0, 0), QPointF(0, size.height()));
    bg.setColorAt(0, QColor(24, 24, 28));
    bg.setColorAt(1, colour::kDeep);
    p.fillRect(QRectF(0, 0, size.width(), size.height()), bg);
    DrawHatch(p, QRectF(0, 0, size.width(), size.height()), 6, 5);

    // Title strip with a red rule under it.
    QLinearGradient title(kTitle.topLeft(), kTitle.bottomLeft());
    title.setColorAt(0, QColor(36, 36, 42));
    title.setColorAt(1, QColor(22, 22, 26));
    p.fillRect(kTitle, title);
    // A one-pixel line centred on 30.5 fills pixel row 30, the last row of the 31-pixel title
    // strip.
    DrawAccentLine(p, QPointF(0, 30.5), QPointF(size.width(), 30.5), 1.0);
    DrawEmblem(p, QRectF(8, 5, 21, 21), false);
    // Slanted stripes at the right of the title strip, left of the window buttons.
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        QPainterPath s;
        // Stripes are 4 wide, lean 8 to the right and repeat every 12, so together they span 860
        // to 920. Their alpha climbs from 60 to 200 towards the window buttons.
        const qreal x = 860 + i * 12;
        s.moveTo(x, 24);
        s.lineTo(x + 8, 7);
        s.lineTo(x + 12, 7);
        s.lineTo(x + 4, 24);
        s.closeSubpath();
        QColor c = colour::kMenu;
        c.setAlpha(60 + i * 35);
        p.fillPath(s, c);
    }

    DrawPanel(p, kLeft, 5);
    DrawStage(p);
    DrawPanel(p, kRight, 5);

    // Bottom bar that carries Config, the note and Reset / Cancel / Apply.
    DrawAccentLine(p, QPointF(12, 600.5), QPointF(size.width() - 12, 600.5));
    QLinearGradient bar(QPointF(0, 601), QPointF(0, size.height()));
    bar.setColorAt(0, QColor(26, 26, 30));
    bar.setColorAt(1, QColor(14, 14, 16));
    // Stops one pixel short of the left, right and bottom edges, where the outer frame line goes.
    p.fillRect(QRectF(1, 601, size.width() - 2, size.height() - 602), bar);

    // Window frame: dark red outline with a dark inner line.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(colour::kMenuHot);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, hence the -
    // 1 to stay inside the window; the inner line loses 3 because it also starts one pixel in.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.setPen(QColor(0, 0, 0));
    p.drawRect(1, 1, size.width() - 3, size.height() - 3);
    p.restore();
}

// Returns a painter for the part of the window whose top-left corner is at origin. With an origin
// of (274, 36), the corner of the stage lands on (0, 0) of the piece.
Painter MainPiece(QPoint origin)
{
    return [origin](QPainter& p, QSize) {
        p.translate(-origin);
        // Uses the full window size rather than that of the piece; otherwise the gradients and the
        // frame would be fitted to the piece and no longer match its neighbours. The edges of the
        // target image do the cropping.
        PaintMainBackground(p, kMainSize);
    };
}

void PaintLogo(QPainter& p, QSize size)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The emblem is a square taken from the height, and the stripes begin to the right of it; the
    // width decides just where the stripes end.
    const qreal h = size.height();
    DrawGlow(p, QPointF(h / 2 + 4, h / 2), h * 0.6, colour::kMenuHot, 90);
    DrawEmblem(p, QRectF(4, 2, h - 4, h - 4));
    // Speed stripes running out of the emblem.
    for (int i = 0; i < 4; ++i) {
        const qreal y = 16 + i * 11.0;
        const qreal x0 = h + 8 + i * 6;
        // Starts move right by 6 per stripe and ends by 22, so each stripe is 16 longer than the
        // one above. In a 258 x 64 picture the first runs from 72 to 182 and the last from 90 to
        // 248.
        const qreal x1 = size.width() - 10 - (3 - i) * 22;
        QLinearGradient g(QPointF(x0, 0), QPointF(x1, 0));
        g.setColorAt(0, i == 1 ? colour::kRedBright : colour::kMenuHot);
        // Alpha 0 at the far end lets the stripe fade into whatever lies behind the logo.
        g.setColorAt(1, QColor(143, 32, 32, 0));
        QPainterPath s;
        s.moveTo(x0 + 6, y);
        s.lineTo(x1, y);
        s.lineTo(x1 - 4, y + 4);
        s.lineTo(x0, y + 4);
        s.closeSubpath();
        p.fillPath(s, g);
    }
}

void PaintSmallLogo(QPainter& p, QSize size)
{
    p.setRenderHint(QPainter::Antialiasing);
    // Half the height is used for x as well, which keeps the reticle in a square at the left and
    // leaves the rest of the width to the bars.
    const QPointF c(size.height() / 2.0, size.height() / 2.0);
    // A sensor reticle: two arcs, cross hairs and a lit core.
    p.setPen(QPen(colour::kMenu, 2));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The two
    // arcs cover 30 to 150 and 210 to 330 degrees, leaving gaps at the left and right.
    p.drawArc(QRectF(c.x() - 26, c.y() - 26, 52, 52), 30 * 16, 120 * 16);
    p.drawArc(QRectF(c.x() - 26, c.y() - 26, 52, 52), 210 * 16, 120 * 16);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // Drawn with the brush the painter came with, so the ring stays hollow as long as that is the
    // default empty one.
    p.drawEllipse(c, 16, 16);
    p.drawLine(c + QPointF(-32, 0), c + QPointF(-20, 0));
    p.drawLine(c + QPointF(20, 0), c + QPointF(32, 0));
    p.drawLine(c + QPointF(0, -32), c + QPointF(0, -20));
    p.drawLine(c + QPointF(0, 20), c + QPointF(0, 32));
    DrawGlow(p, c, 12, colour::kGlow, 220);
    p.setBrush(colour::kRedBright);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 3, 3);
    // Rising level bars beside it.
    for (int i = 0; i < 7; ++i) {
        const qreal bh = 8 + i * 5;
        // Bars share a baseline 22 below the centre and grow upwards from 8 to 38. The first four
        // are dark red, the fifth is the bright peak and the last two are grey, as if unlit.
        const QRectF bar(size.height() + 8 + i * 15, c.y() + 22 - bh, 9, bh);
        QColor col = i < 5 ? colour::kMenuHot : colour::kGreyOff;
        if (i == 4) {
            col = colour::kRedBright;
        }
        p.fillRect(bar, col);
    }
}

void PaintSectionHeader(QPainter& p, QSize size)
{
    const QRectF r(0, 0, size.width(), size.height());
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(48, 48, 55));
    g.setColorAt(1, QColor(30, 30, 35));
    p.fillRect(r, g);
    p.setPen(QColor(255, 255, 255, 30));
    // A light line on the top pixel row and a dark one on the bottom row make the header look
    // raised.
    p.drawLine(QPointF(0, 0.5), QPointF(r.width(), 0.5));
    p.setPen(QColor(0, 0, 0, 160));
    p.drawLine(QPointF(0, r.height() - 0.5), QPointF(r.width(), r.height() - 0.5));
    p.fillRect(QRectF(0, 0, 3, r.height()), colour::kMenuHot);
    // Chevron at the right: the section opens and closes.
    const qreal cx = r.width() - 13, cy = r.height() / 2;
    p.setPen(QPen(colour::kRedBright, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(
        QPolygonF({QPointF(cx - 4, cy - 2), QPointF(cx, cy + 2), QPointF(cx + 4, cy - 2)}));
}

void PaintMacroHeader(QPainter& p, QSize size)
{
    // Has to come first, because it fills the whole picture and would cover the key caps.
    PaintSectionHeader(p, size);
    // Two key caps, the sign of the macro manager.
    p.setRenderHint(QPainter::Antialiasing);
    const qreal y = size.height() / 2.0 - 7;
    for (int i = 0; i < 2; ++i) {
        // The caps take up 64 to 50 and 46 to 32 pixels from the right edge, clear of the chevron,
        // which begins 17 pixels from it.
        const QRectF key(size.width() - 64 + i * 18, y, 14, 14);
        p.setPen(QPen(QColor(200, 200, 206), 1));
        p.setBrush(QColor(24, 24, 28));
        p.drawRoundedRect(key.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
        p.setPen(QPen(colour::kRedBright, 1));
        p.drawLine(key.center() + QPointF(-3, 0), key.center() + QPointF(3, 0));
    }
}

void PaintButtonAssignment(QPainter& p, QSize size)
{
    const QRectF r(0, 0, size.width(), size.height());
    p.fillRect(r, QColor(20, 20, 23));
    p.setPen(QColor(0, 0, 0, 160));
    p.drawLine(QPointF(0.5, 0), QPointF(0.5, r.height()));
    p.drawLine(QPointF(r.width() - 0.5, 0), QPointF(r.width() - 0.5, r.height()));
    DrawAccentLine(p, QPointF(10, 14.5), QPointF(r.width() - 10, 14.5));
    // Seven rows: label box at the left (the window writes "Button k"), the drop-down on the right.
    for (int k = 0; k < 7; ++k) {
        // Rows are 19 high on a pitch of 20, leaving a one-pixel gap. They start at 26, 46 and so
        // on to 146, so the last ends at 165 and the picture has to be taller than that.
        const qreal y = 26 + 20.0 * k;
        const QRectF row(6, y, r.width() - 12, 19);
        p.fillRect(row, k % 2 ? QColor(26, 26, 30) : QColor(31, 31, 36));
        p.fillRect(QRectF(6, y + 4, 2, 11), colour::kMenu);
    }
    p.setPen(QColor(0, 0, 0, 160));
    p.drawLine(QPointF(0, r.height() - 0.5), QPointF(r.width(), r.height() - 0.5));
}

void PaintSensitivityPanel(QPainter& p, QSize size)
{
    const QRectF r(0, 0, size.width(), size.height());
    p.fillRect(r, QColor(20, 20, 23));
    p.setPen(QColor(0, 0, 0, 160));
    p.drawLine(QPointF(0.5, 0), QPointF(0.5, r.height()));
    p.drawLine(QPointF(r.width() - 0.5, 0), QPointF(r.width() - 0.5, r.height()));
    // Under each slider: tick marks above the scale numbers that the window writes.
    for (int row = 0; row < 2; ++row) {
        // The two sliders start at y 40 and 100; the groove, ticks and red marker of a row are
        // placed relative to this value.
        const qreal sliderTop = 40 + 60.0 * row;
        p.fillRect(QRectF(15, sliderTop - 2, 212, 13), QColor(10, 10, 12));
        for (int k = 0; k < 10; ++k) {
            // Ten ticks run from 27.5 to 216.5, inside the groove that spans 15 to 227. Even ones
            // are red and odd ones grey.
            const qreal x = 27.5 + 21 * k;
            p.setPen(k % 2 ? QColor(110, 110, 118) : colour::kRed);
            p.drawLine(QPointF(x, sliderTop + 12), QPointF(x, sliderTop + 16));
        }
        p.fillRect(QRectF(6, sliderTop - 20 + 5, 2, 11), colour::kMenu);
    }
    DrawAccentLine(p, QPointF(10, r.height() - 3.5), QPointF(r.width() - 10, r.height() - 3.5));
}

void PaintContainerBackground(QPainter& p, QSize size)
{
    const QRectF r(0, 0, size.width(), size.height());
    p.fillRect(r, QColor(19, 19, 22));
    DrawHatch(p, r, 6, 5);
}

Painter WindowButton(Glyph glyph, bool hover)
{
    return [glyph, hover](QPainter& p, QSize size) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
        if (hover) {
            p.setPen(QPen(colour::kRedBright, 1));
            // Close lights up in its own red, so that it differs from the other window buttons
            // under the pointer.
            p.setBrush(glyph == Glyph::Close ? colour::kRed : colour::kMenuHot);
        } else {
            p.setPen(QPen(QColor(70, 70, 80), 1));
            p.setBrush(QColor(30, 30, 35));
        }
        p.drawRoundedRect(r, 3, 3);
        p.setPen(QPen(hover ? colour::kText : QColor(190, 190, 198), 1.5, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = r.center();
        switch (glyph) {
            case Glyph::Close:
                p.drawLine(c + QPointF(-3.2, -3.2), c + QPointF(3.2, 3.2));
                p.drawLine(c + QPointF(-3.2, 3.2), c + QPointF(3.2, -3.2));
                break;
            case Glyph::Minimise:
                p.drawLine(c + QPointF(-3.5, 3), c + QPointF(3.5, 3));
                break;
            case Glyph::Help: {
                QPainterPath q;
                q.moveTo(c + QPointF(-2.6, -1.8));
                q.cubicTo(c + QPointF(-2.6, -5), c + QPointF(2.8, -5), c + QPointF(2.6, -1.8));
                q.cubicTo(c + QPointF(2.4, 0), c + QPointF(0, 0), c + QPointF(0, 2));
                // Qt fills an open path as if it were closed, so the button's brush has to be
                // cleared to keep the question mark a bare stroke.
                p.setBrush(Qt::NoBrush);
                p.drawPath(q);
                // With a round cap, a single point comes out as a dot as wide as the 1.5 pen.
                p.drawPoint(c + QPointF(0, 4.3));
                break;
            }
        }
    };
}

// Draws just the plate for the state and no caption.
Painter TextButton(ButtonState state)
{
    return [state](QPainter& p, QSize size) {
        DrawButtonPlate(p, QRectF(0, 0, size.width(), size.height()), state);
    };
}

Painter Dropdown(bool hover)
{
    return [hover](QPainter& p, QSize size) {
        const QRectF r(0, 0, size.width(), size.height());
        DrawInset(p, r, 2);
        p.setRenderHint(QPainter::Antialiasing);
        if (hover) {
            p.setPen(QPen(colour::kRedBright, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        }
        // Ends one pixel inside the right, top and bottom edges, so the hover outline drawn before
        // it stays visible. In a field 100 wide the box covers 85 to 99.
        const QRectF arrowBox(r.right() - 15, 1, 14, r.height() - 2);
        p.fillRect(arrowBox, hover ? colour::kMenuHot : QColor(40, 40, 46));
        const QPointF c = arrowBox.center();
        p.setPen(Qt::NoPen);
        p.setBrush(hover ? colour::kText : QColor(200, 200, 206));
        p.drawPolygon(
            QPolygonF({c + QPointF(-3.5, -1.5), c + QPointF(3.5, -1.5), c + QPointF(0, 2.5)}));
    };
}

// The index is the number of lit pips out of eight: 0 lights none, 3 lights the first three, and 8
// or more lights them all. The row of pips ends at x 75, so a narrower picture cuts it off.
Painter ButtonSlot(int index, bool hover)
{
    return [index, hover](QPainter& p, QSize size) {
        const QRectF r(0, 0, size.width(), size.height());
        DrawInset(p, r, 2);
        for (int i = 0; i < 8; ++i) {
            const QRectF pip(6 + i * 9, r.height() / 2 - 2.5, 6, 5);
            QColor c =
                i < index ? (hover ? colour::kRedBright : colour::kMenuHot) : colour::kGreyOff;
            p.fillRect(pip, c);
        }
        if (hover) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(colour::kRedBright, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        }
    };
}

Painter HorizontalBar(bool fill, int visibleHeight)
{
    return [fill, visibleHeight](QPainter& p, QSize size) {
        // The dark base covers the whole picture, while the bar itself takes up the top
        // visibleHeight pixels; anything below stays plain.
        p.fillRect(QRectF(0, 0, size.width(), size.height()), QColor(10, 10, 12));
        const QRectF r(0, 0, size.width(), visibleHeight);
        if (!fill) {
            p.fillRect(QRectF(0, 0, r.width(), r.height()).adjusted(0, 2, 0, -2),
                       QColor(34, 34, 40));
            for (qreal x = 4; x < r.width(); x += 8) {
                p.fillRect(QRectF(x, 3, 1, r.height() - 6), QColor(22, 22, 26));
            }
            return;
        }
        // The gradient is stretched over the full width, so if the fill is shown cropped from the
        // left, the bright end appears near the maximum.
        QLinearGradient g(QPointF(0, 0), QPointF(r.width(), 0));
        g.setColorAt(0, colour::kMenu);
        g.setColorAt(1, colour::kRedBright);
        p.fillRect(r.adjusted(0, 1, 0, -1), g);
        QLinearGradient shine(QPointF(0, 0), QPointF(0, r.height()));
        shine.setColorAt(0, QColor(255, 255, 255, 70));
        // Past its last stop a gradient keeps that colour, here transparent, so the shine is
        // limited to the upper half.
        shine.setColorAt(0.5, QColor(255, 255, 255, 0));
        p.fillRect(r.adjusted(0, 1, 0, -1), shine);
        // Same start and step as the notches of the empty track, so the marks line up when the
        // fill lies over it from the same left edge.
        for (qreal x = 4; x < r.width(); x += 8) {
            p.fillRect(QRectF(x, 1, 1, r.height() - 2), QColor(0, 0, 0, 60));
        }
    };
}

}  // namespace skingen
