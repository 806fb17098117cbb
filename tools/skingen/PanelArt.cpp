/*
 * Draws the backgrounds of the settings panels and the controls that sit on them, such as bars,
 * lamps, dials and radio buttons. Fixed pictures are painted directly, while controls with a state
 * return a painter that carries a copy of that state. Each panel starts with PanelBase, which
 * fills the whole area, so anything else has to be drawn after it. Panels and dials are separate
 * images that must line up, so a dial's centre appears twice: in panel pixels, and again less the
 * dial's origin.
 */
#include "tools/skingen/PanelArt.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "tools/skingen/Art.h"

namespace skingen {

namespace {

// Fills the panel and darkens its left, right and bottom edges; the top edge gets no line. The
// half-pixel offsets put the one pixel lines on the centres of the outermost pixels.
void PanelBase(QPainter& p, QSize size)
{
    const QRectF r(0, 0, size.width(), size.height());
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(27, 27, 31));
    g.setColorAt(1, QColor(19, 19, 22));
    p.fillRect(r, g);
    p.setPen(QColor(0, 0, 0, 170));
    p.drawLine(QPointF(0.5, 0), QPointF(0.5, r.height()));
    p.drawLine(QPointF(r.width() - 0.5, 0), QPointF(r.width() - 0.5, r.height()));
    p.drawLine(QPointF(0, r.height() - 0.5), QPointF(r.width(), r.height() - 0.5));
    DrawAccentLine(p, QPointF(20, r.height() - 2.5), QPointF(r.width() - 20, r.height() - 2.5));
}

// An annular sector between two angles (degrees, counter-clockwise from the positive x axis).
QPainterPath Sector(QPointF c, qreal inner, qreal outer, qreal from, qreal to)
{
    QPainterPath s;
    const QRectF o(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
    const QRectF i(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
    s.arcMoveTo(o, from);
    s.arcTo(o, from, to - from);
    s.arcTo(i, to, from - to);
    s.closeSubpath();
    return s;
}

}  // namespace

void PaintDpiPanel(QPainter& p, QSize size)
{
    PanelBase(p, size);
    p.setRenderHint(QPainter::Antialiasing);
    // Level guides across the seven bars.
    for (int k = 0; k <= 6; ++k) {
        const qreal y = 3.5 + 170.0 * k / 6;
        p.setPen(QPen(QColor(255, 255, 255, k % 3 == 0 ? 18 : 9), 1));
        p.drawLine(QPointF(14, y), QPointF(size.width() - 14, y));
    }
    for (int i = 0; i < 7; ++i) {
        // Columns start at x = 25, 55 and so on up to 205. The 13 pixel groove begins at x - 3, so
        // its middle is x + 3.5, where the pip is centred too.
        const qreal x = 25 + 30.0 * i;
        // A groove that frames the marker bar, with a stage pip under it.
        DrawInset(p, QRectF(x - 3, 0, 13, 177), 3);
        p.setPen(Qt::NoPen);
        p.setBrush(colour::kMenu);
        p.drawEllipse(QPointF(x + 3.5, 198), 1.5, 1.5);
        // The swatch seat.
        p.setBrush(QColor(8, 8, 10));
        p.drawRoundedRect(QRectF(x - 2, 213, 14, 14), 2, 2);
    }
}

void PaintDpiValueBox(QPainter& p, QSize size)
{
    const QRectF r(0, 0, size.width(), size.height());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour::kMenu, 1));
    p.setBrush(QColor(10, 10, 12));
    // Inset by half a pixel so that the one pixel border stays wholly inside the image.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

// Track and fill share the size, the dark side edges and the 6 pixel rhythm of the marks starting
// at y = 2, so the marks line up where one image is shown over the other.
Painter VerticalBar(bool fill)
{
    return [fill](QPainter& p, QSize size) {
        const QRectF r(0, 0, size.width(), size.height());
        p.fillRect(r, QColor(10, 10, 12));
        if (!fill) {
            p.fillRect(r.adjusted(1, 0, -1, 0), QColor(32, 32, 38));
            for (qreal y = 2; y < r.height(); y += 6) {
                p.fillRect(QRectF(1, y, r.width() - 2, 2), QColor(22, 22, 26));
            }
            return;
        }
        // Runs from the bottom up, so the brightest colour is at the top of the full bar.
        QLinearGradient g(r.bottomLeft(), r.topLeft());
        g.setColorAt(0, colour::kMenu);
        g.setColorAt(0.6, colour::kRed);
        g.setColorAt(1, colour::kGlow);
        p.fillRect(r.adjusted(1, 0, -1, 0), g);
        QLinearGradient shine(r.topLeft(), r.topRight());
        shine.setColorAt(0, QColor(255, 255, 255, 0));
        shine.setColorAt(0.4, QColor(255, 255, 255, 60));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(r.adjusted(1, 0, -1, 0), shine);
        for (qreal y = 2; y < r.height(); y += 6) {
            p.fillRect(QRectF(1, y, r.width() - 2, 1), QColor(0, 0, 0, 70));
        }
    };
}

Painter Lamp(bool lit)
{
    return [lit](QPainter& p, QSize size) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
        if (lit) {
            // In a square lamp the corners lie about 0.707 of the width from the centre, so this
            // radius brings the darkest colour almost exactly into the corners.
            QRadialGradient g(r.center(), r.width() * 0.7);
            g.setColorAt(0, QColor(255, 150, 140));
            g.setColorAt(0.5, colour::kRedBright);
            g.setColorAt(1, colour::kMenuHot);
            p.setPen(QPen(QColor(255, 170, 160), 1));
            p.setBrush(g);
        } else {
            p.setPen(QPen(QColor(92, 92, 102), 1));
            p.setBrush(QColor(14, 14, 16));
        }
        p.drawRoundedRect(r, 2, 2);
    };
}

// The row positions are taken by value and copied into the painter, so the caller's list need not
// stay alive. Both parameters are in panel pixels; with an empty list only the base and the swatch
// rail are drawn.
Painter LightingPanel(std::vector<int> rowTops, int swatchTop)
{
    return [rowTops, swatchTop](QPainter& p, QSize size) {
        PanelBase(p, size);
        p.setRenderHint(QPainter::Antialiasing);
        for (size_t k = 0; k < rowTops.size(); ++k) {
            const qreal y = rowTops[k];
            // Shades every other row, beginning with the first, from 6 pixels above the row's top
            // to 23 below it.
            if (k % 2 == 0) {
                p.fillRect(QRectF(4, y - 6, size.width() - 8, 29), QColor(255, 255, 255, 6));
            }
            DrawInset(p, QRectF(97, y - 2, 134, 12), 3);
            // Tick marks under the bar at the label positions of the window.
            for (int t = 0; t < 5; ++t) {
                // Five ticks from x = 101.5 to 227.5, starting at the lower edge of the groove,
                // which spans 97 to 231. Changing the groove means respacing them.
                const qreal x = 101.5 + 31.5 * t;
                p.setPen(QPen(QColor(120, 120, 130), 1));
                p.drawLine(QPointF(x, y + 10), QPointF(x, y + 12));
            }
        }
        // The swatch rail.
        DrawInset(p, QRectF(96, swatchTop - 3, 137, 23), 3);
    };
}

void PaintPollingPanel(QPainter& p, QSize size)
{
    PanelBase(p, size);
    p.setRenderHint(QPainter::Antialiasing);
    // A seat for the dial (drawn at 57, 5 by the panel; centre 121, 66).
    const QPointF c(121, 66);
    DrawGlow(p, c, 80, colour::kMenu, 60);
    p.setPen(QPen(QColor(0, 0, 0, 160), 3));
    p.setBrush(QColor(12, 12, 14));
    p.drawEllipse(c, 63, 60);
    // A mark every 15 degrees, 24 in all, with the four on the axes brighter.
    for (int a = 0; a < 360; a += 15) {
        const double rad = a * M_PI / 180.0;
        const QPointF d(std::cos(rad), -std::sin(rad));
        p.setPen(QPen(QColor(255, 255, 255, a % 90 == 0 ? 60 : 22), 1));
        p.drawLine(c + d * 62, c + d * 58);
    }
}

// Lights the quadrant whose rate equals rateHz. With any other rate no quadrant lights up, but the
// hub still shows the number. The geometry is fixed and ignores the image size, so it has to agree
// with the seat in PaintPollingPanel.
Painter PollingDial(int rateHz)
{
    return [rateHz](QPainter& p, QSize size) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QPointF c(64, 61);  // the panel's dial centre (121, 66) less the origin (57, 5)
        const qreal inner = 36, outer = 60;
        struct Quadrant {
            int hz;
            qreal from;
        };
        // Upper right 1000, lower right 500, lower left 250, upper left 125.
        const Quadrant quadrants[] = {{1000, 0}, {500, 270}, {250, 180}, {125, 90}};
        for (const Quadrant& q : quadrants) {
            const bool lit = q.hz == rateHz;
            // Taking 2.5 degrees off both ends leaves gaps of 5 degrees between neighbouring
            // quadrants.
            const QPainterPath s = Sector(c, inner, outer, q.from + 2.5, q.from + 87.5);
            if (lit) {
                const double mid = (q.from + 45) * M_PI / 180.0;
                const QPointF m = c + QPointF(std::cos(mid), -std::sin(mid)) * 48;
                DrawGlow(p, m, 24, colour::kGlow, 130);  // stays inside the image box
                QRadialGradient g(c, outer);
                // The stops begin at 0.55 of the radius, 33 pixels, just inside the ring's inner
                // edge at 36, so nearly the whole blend falls on the visible ring.
                g.setColorAt(0.55, colour::kMenuHot);
                g.setColorAt(1, colour::kRedBright);
                p.setBrush(g);
                p.setPen(QPen(QColor(255, 150, 140), 1));
            } else {
                QRadialGradient g(c, outer);
                g.setColorAt(0.55, QColor(26, 26, 30));
                g.setColorAt(1, QColor(44, 44, 50));
                p.setBrush(g);
                p.setPen(QPen(QColor(64, 64, 72), 1));
            }
            p.drawPath(s);
            const double mid = (q.from + 45) * M_PI / 180.0;
            // A radius of 48 is midway between 36 and 60. For 1000 the angle is 45 degrees, which
            // puts the label's centre near (98, 27).
            const QPointF t = c + QPointF(std::cos(mid), -std::sin(mid)) * 48;
            // The four digits of 1000 get a smaller font to suit the same 32 pixel box as the
            // shorter numbers.
            p.setFont(ArtFont(q.hz == 1000 ? 9 : 10));
            p.setPen(lit ? colour::kText : QColor(150, 150, 160));
            p.drawText(QRectF(t.x() - 16, t.y() - 7, 32, 14), Qt::AlignCenter,
                       QString::number(q.hz));
        }
        // Hub with the chosen rate.
        QRadialGradient hub(c - QPointF(6, 8), 34);
        hub.setColorAt(0, QColor(50, 50, 58));
        hub.setColorAt(1, QColor(16, 16, 18));
        p.setPen(QPen(colour::kMenu, 1.5));
        p.setBrush(hub);
        p.drawEllipse(c, 31, 31);
        p.setPen(colour::kText);
        p.setFont(ArtFont(15));
        p.drawText(QRectF(c.x() - 30, c.y() - 14, 60, 18), Qt::AlignCenter,
                   QString::number(rateHz));
        p.setPen(QColor(200, 90, 90));
        p.setFont(ArtFont(9));
        p.drawText(QRectF(c.x() - 30, c.y() + 4, 60, 12), Qt::AlignCenter, QStringLiteral("Hz"));
        Q_UNUSED(size);
    };
}

void PaintSpeedPanel(QPainter& p, QSize size)
{
    PanelBase(p, size);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(121, 91);
    DrawGlow(p, c, 90, colour::kMenu, 45);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    // The base line of the half dial. It extends 75 pixels to each side of the centre, 5 more than
    // the dial's outer radius.
    p.drawLine(QPointF(46, 91.5), QPointF(196, 91.5));
}

// Start angle of a segment in degrees, for codes 1 to 11. Code 11 starts at 0, code 10 at 18, code
// 3 at 144 and code 2 at 162.
double SpeedSegmentStart(int code)
{
    // Clicks map angle t to 12 - t / 18, with t >= 175 counted as 185: codes 3..11 take 18
    // degrees each from the right, code 2 takes 162..175 and code 1 the last five degrees.
    if (code >= 11) {
        return 0;
    }
    if (code == 1) {
        return 175;
    }
    return (11 - code) * 18.0;
}

// Each end equals the start of the next lower code, so the segments meet without gaps: code 3 ends
// at 162, where code 2 starts, and code 2 ends at 175, where code 1 starts. A change to one
// function needs the matching change in the other.
double SpeedSegmentEnd(int code)
{
    if (code == 1) {
        return 180;
    }
    if (code == 2) {
        return 175;
    }
    return (12 - code) * 18.0;
}

// Lights the segments from code 1 up to lit, which fills the arc from left to right. Pass 1 to 11,
// the codes that the segment angles cover.
Painter SpeedDial(int lit)
{
    return [lit](QPainter& p, QSize) {
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(71, 71);  // dial centre (121, 91) less the origin (50, 20)
        const qreal inner = 44, outer = 70;
        for (int code = 1; code <= 11; ++code) {
            // Shaves 0.9 degrees off both ends to separate the segments. The narrow code 1 keeps
            // 3.2 of its 5 degrees.
            const qreal from = SpeedSegmentStart(code) + 0.9;
            const qreal to = SpeedSegmentEnd(code) - 0.9;
            const QPainterPath s = Sector(c, inner, outer, from, to);
            if (code <= lit) {
                // Warmer and brighter towards the fast end.
                const qreal f = (code - 1) / 10.0;
                // Blends from (111, 41, 41) at code 1 to (240, 64, 64) at code 11; code 6 has f =
                // 0.5 and gives (175, 52, 52).
                QColor base(int(111 + f * 129), int(41 + f * 23), int(41 + f * 23));
                QRadialGradient g(c, outer);
                g.setColorAt(0.6, base.darker(130));
                g.setColorAt(1, base.lighter(115));
                p.setBrush(g);
                p.setPen(QPen(base.lighter(140), 0.8));
            } else {
                QRadialGradient g(c, outer);
                g.setColorAt(0.6, QColor(24, 24, 28));
                g.setColorAt(1, QColor(42, 42, 48));
                p.setBrush(g);
                p.setPen(QPen(QColor(58, 58, 66), 0.8));
            }
            p.drawPath(s);
        }
        // The tip of the lit arc glows.
        const double tip = (SpeedSegmentStart(lit) + SpeedSegmentEnd(lit)) / 2 * M_PI / 180.0;
        DrawGlow(p, c + QPointF(std::cos(tip), -std::sin(tip)) * 57, 22, colour::kGlow, 140);
        // Hub: a half disc with a needle to the lit tip.
        QRadialGradient hub(c, 36);
        hub.setColorAt(0, QColor(44, 44, 50));
        hub.setColorAt(1, QColor(16, 16, 18));
        p.setPen(QPen(colour::kMenu, 1.2));
        p.setBrush(hub);
        // Qt counts chord angles in sixteenths of a degree, so this is the upper half of a disc of
        // radius 34, which leaves 10 pixels to the segments.
        p.drawChord(QRectF(c.x() - 34, c.y() - 34, 68, 68), 0, 180 * 16);
        const QPointF dir(std::cos(tip), -std::sin(tip));
        p.setPen(QPen(colour::kRedBright, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + dir * 6, c + dir * 30);
        p.setPen(Qt::NoPen);
        p.setBrush(colour::kText);
        p.drawEllipse(c, 3.5, 3.5);
    };
}

void PaintScrollPanel(QPainter& p, QSize size)
{
    PanelBase(p, size);
    // Two bands, 25 pixels high and 33 apart, the upper one twice as strong.
    p.fillRect(QRectF(4, 10, size.width() - 8, 25), QColor(255, 255, 255, 6));
    p.fillRect(QRectF(4, 43, size.width() - 8, 25), QColor(255, 255, 255, 3));
}

Painter RadioOption(bool selected)
{
    return [selected](QPainter& p, QSize size) {
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(size.width() / 2.0, size.height() / 2.0);
        // Taking off 0.8 leaves room for the outer half of the 1.2 pixel pen, so the ring is not
        // cut at the image's edge. The smaller side decides, which keeps it round in an oblong
        // image.
        const qreal r = std::min(size.width(), size.height()) / 2.0 - 0.8;
        p.setPen(QPen(selected ? QColor(255, 140, 130) : QColor(100, 100, 110), 1.2));
        p.setBrush(QColor(12, 12, 14));
        p.drawEllipse(c, r, r);
        if (selected) {
            QRadialGradient g(c, r * 0.7);
            g.setColorAt(0, QColor(255, 170, 160));
            g.setColorAt(1, colour::kRed);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c, r * 0.55, r * 0.55);
        }
    };
}

// A number field with two stepper buttons to its right. The buttons sit at fixed places, ending at
// x = 50 and y = 14.5, while only the field follows the height.
void PaintScrollLines(QPainter& p, QSize size)
{
    p.setRenderHint(QPainter::Antialiasing);
    DrawInset(p, QRectF(0, 0, 36, size.height()), 2);
    for (int i = 0; i < 2; ++i) {
        const QRectF r(40, i == 0 ? 0 : 8, 10, 6.5);
        p.setPen(QPen(colour::kMenu, 1));
        p.setBrush(QColor(36, 36, 42));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
        const QPointF c = r.center();
        // The sign of d flips the triangle: the upper button points up and the lower one down.
        const qreal d = i == 0 ? 1.5 : -1.5;
        p.setPen(Qt::NoPen);
        p.setBrush(colour::kText);
        p.drawPolygon(QPolygonF({c + QPointF(-2.5, d), c + QPointF(2.5, d), c + QPointF(0, -d)}));
    }
}

void PaintAngleSnapPanel(QPainter& p, QSize size)
{
    PanelBase(p, size);
    p.setRenderHint(QPainter::Antialiasing);
    // A wavy stroke snapped onto a straight one: the idea of angle snapping.
    QPainterPath wave;
    // The wave and the straight line below it both run from x = 196 to 232, so they read as a
    // before and after pair.
    wave.moveTo(196, 20);
    wave.cubicTo(204, 14, 210, 26, 218, 20);
    wave.cubicTo(224, 16, 228, 22, 232, 19);
    p.setPen(QPen(QColor(120, 120, 130), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    p.setPen(QPen(colour::kRedBright, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(196, 34), QPointF(232, 34));
}

}  // namespace skingen
