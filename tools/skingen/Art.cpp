/*
 * Paints the building blocks of the skin images with gradients, pens and paths. Each Draw function
 * works on the caller's painter between save and restore, so pen, brush, clip and transform come
 * back unchanged and calls can follow one another freely, later ones painting over earlier ones.
 * Colours come from the palette in Art.h or from literals. DrawBadge builds on DrawGlow and
 * ArtFont; the other functions stand alone, and none keeps state between calls.
 */
#include "tools/skingen/Art.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace skingen {

void DrawPanel(QPainter& p, const QRectF& r, qreal radius, bool raised)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, raised ? colour::kPanelHi : colour::kPanel);
    g.setColorAt(1, raised ? colour::kPanel : colour::kBase);
    p.setPen(QPen(colour::kBorder, 1));
    p.setBrush(g);
    // Moving the edges in by half a pixel centres the one-pixel pen on a pixel row, so the border
    // is sharp and stays inside r.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QColor hi = colour::kEdgeLight;
    hi.setAlpha(90);
    p.setPen(QPen(hi, 1));
    // The line starts and ends beyond the corner radius, so it does not run across the rounded
    // corners, and lies just below the border.
    p.drawLine(QPointF(r.left() + radius + 1, r.top() + 1.5),
               QPointF(r.right() - radius - 1, r.top() + 1.5));
    p.restore();
}

// Light is reversed against DrawPanel: dark at the top, with the light edge along the bottom,
// which makes the box look sunk in.
void DrawInset(QPainter& p, const QRectF& r, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(8, 8, 10));
    g.setColorAt(1, QColor(20, 20, 23));
    p.setPen(QPen(QColor(5, 5, 6), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QColor lip = colour::kEdgeLight;
    lip.setAlpha(70);
    p.setPen(QPen(lip, 1));
    p.drawLine(QPointF(r.left() + radius, r.bottom() - 0.5),
               QPointF(r.right() - radius, r.bottom() - 0.5));
    p.restore();
}

void DrawButtonPlate(QPainter& p, const QRectF& r, ButtonState state, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    QColor border;
    switch (state) {
        case ButtonState::Normal:
            g.setColorAt(0, QColor(52, 52, 59));
            g.setColorAt(0.5, QColor(36, 36, 41));
            g.setColorAt(1, QColor(26, 26, 30));
            border = colour::kMenu;
            break;
        case ButtonState::Hover:
            g.setColorAt(0, QColor(168, 44, 44));
            g.setColorAt(0.5, colour::kMenuHot);
            g.setColorAt(1, QColor(96, 24, 24));
            border = colour::kRedBright;
            break;
        case ButtonState::Pressed:
            // Dark at the top and lighter below, the reverse of Normal and Hover, so the plate
            // seems to tip inwards.
            g.setColorAt(0, QColor(42, 10, 10));
            g.setColorAt(0.45, QColor(70, 18, 18));
            g.setColorAt(1, QColor(92, 26, 26));
            border = colour::kRedBright;
            break;
        case ButtonState::Disabled:
            g.setColorAt(0, QColor(38, 38, 40));
            g.setColorAt(1, QColor(30, 30, 32));
            border = QColor(54, 54, 58);
            break;
    }
    p.setPen(QPen(border, 1));
    p.setBrush(g);
    p.drawRoundedRect(box, radius, radius);
    // Pressed has its own rim below, and Disabled stays flat without a highlight.
    if (state == ButtonState::Normal || state == ButtonState::Hover) {
        QColor hi(255, 255, 255, state == ButtonState::Hover ? 70 : 34);
        p.setPen(QPen(hi, 1));
        p.drawLine(QPointF(r.left() + radius, r.top() + 1.5),
                   QPointF(r.right() - radius, r.top() + 1.5));
    }
    if (state == ButtonState::Pressed) {
        // Sunk in: a dark inner rim on top and left, a red underline like a lit key.
        p.setPen(QPen(QColor(0, 0, 0, 150), 1));
        p.drawLine(QPointF(r.left() + radius, r.top() + 1.5),
                   QPointF(r.right() - radius, r.top() + 1.5));
        p.drawLine(QPointF(r.left() + 1.5, r.top() + radius),
                   QPointF(r.left() + 1.5, r.bottom() - radius));
        // The line is 1.5 thick and centred 2.25 above the bottom, so it covers 1.5 to 3 pixels
        // above the edge and stays clear of the border.
        p.setPen(QPen(colour::kRedBright, 1.5));
        p.drawLine(QPointF(r.left() + 4, r.bottom() - 2.25),
                   QPointF(r.right() - 4, r.bottom() - 2.25));
    }
    p.restore();
}

void DrawGlow(QPainter& p, QPointF c, qreal radius, QColor colour, int alpha)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(c, radius);
    QColor inner = colour;
    inner.setAlpha(alpha);
    QColor mid = colour;
    // Dropping to a third before the middle keeps the bright core small: the default alpha of 160
    // is 53 at 45 % of the radius and 0 at the rim.
    mid.setAlpha(alpha / 3);
    QColor outer = colour;
    outer.setAlpha(0);
    g.setColorAt(0, inner);
    g.setColorAt(0.45, mid);
    g.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
    p.restore();
}

void DrawAccentLine(QPainter& p, QPointF from, QPointF to, qreal width)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs along the line itself, so the fade works in any direction.
    QLinearGradient g(from, to);
    QColor end = colour::kMenuHot;
    end.setAlpha(0);
    g.setColorAt(0, end);
    g.setColorAt(0.5, colour::kRed);
    g.setColorAt(1, end);
    p.setPen(QPen(QBrush(g), width));
    p.drawLine(from, to);
    p.restore();
}

void DrawHatch(QPainter& p, const QRectF& r, int step, int alpha)
{
    p.save();
    p.setClipRect(r);
    p.setPen(QPen(QColor(255, 255, 255, alpha), 1));
    // Every line leans left by the height of r, so the starts have to run past the right edge to
    // fill the lower right corner. For 100 x 40 they go up to 139, and that line ends at x = 99.
    // The clip cuts off what lies outside. The step must be above zero, or the loop would not end.
    const int span = int(r.width() + r.height());
    for (int d = 0; d < span; d += step) {
        p.drawLine(QPointF(r.left() + d, r.top()), QPointF(r.left() + d - r.height(), r.bottom()));
    }
    p.restore();
}

void DrawEmblem(QPainter& p, const QRectF& r, bool withRing)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    // From here on the drawing uses a 100 x 100 square centred in r. With r of 200 x 60 the side
    // is 60, the square starts 70 from the left, and the scale is 0.6.
    p.translate(c.x() - s / 2, c.y() - s / 2);
    p.scale(s / 100.0, s / 100.0);
    if (withRing) {
        p.setPen(QPen(QColor(colour::kMenu), 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(50, 50), 45, 45);
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p.drawEllipse(QPointF(50, 50), 40, 40);
    }
    // Three claw strokes sweeping up to the right: the talon mark.
    QLinearGradient g(QPointF(20, 85), QPointF(80, 15));
    g.setColorAt(0, colour::kMenu);
    g.setColorAt(0.6, colour::kRed);
    g.setColorAt(1, colour::kRedBright);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The strokes reach from x = 24 to 58 + 30 = 88, with their middle at 56; moving them by 6
    // puts it at 50. The ring is already drawn and stays in place.
    p.translate(-6, 0);  // centres the strokes in the ring
    for (int i = 0; i < 3; ++i) {
        const qreal dx = i * 15.0;
        QPainterPath claw;
        // Each stroke is a closed shape: one curve up to the tip at (58, 18) and another back down
        // to a base 12 units wide.
        claw.moveTo(24 + dx, 80);
        claw.cubicTo(30 + dx, 58, 40 + dx, 36, 58 + dx, 18);
        claw.cubicTo(50 + dx, 38, 44 + dx, 58, 36 + dx, 80);
        claw.closeSubpath();
        p.drawPath(claw);
    }
    p.restore();
}

void DrawBadge(QPainter& p, QPointF c, qreal radius, const QString& text, bool lit)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (lit) {
        // The glow comes first so that the disc covers its centre and only the rim, 6 units wide,
        // shows around it.
        DrawGlow(p, c, radius + 6, colour::kGlow, 230);
        // The centre of the gradient sits up and to the left, which gives the disc a highlight as
        // if lit from there.
        QRadialGradient g(c - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
        g.setColorAt(0, QColor(255, 120, 110));
        g.setColorAt(1, colour::kRed);
        p.setBrush(g);
        p.setPen(QPen(QColor(255, 200, 190), 1.2));
    } else {
        p.setBrush(QColor(20, 20, 24, 225));
        p.setPen(QPen(QColor(colour::kMenu).lighter(130), 1.2));
    }
    p.drawEllipse(c, radius, radius);
    p.setFont(ArtFont(radius * 1.15));
    p.setPen(lit ? colour::kText : QColor(200, 200, 206));
    p.drawText(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
               text);
    p.restore();
}

QFont ArtFont(qreal pixelSize, int weight)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // A pixel size has to be positive, so tiny sizes end at 1. Others are rounded: a badge of
    // radius 8 asks for 9.2 and gets 9.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setWeight(QFont::Weight(weight));
    // Hinting would fit the glyphs to one pixel grid, and the text of an image and its 2x twin
    // would differ more.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace skingen
