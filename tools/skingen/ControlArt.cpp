/*
 * Draws the scroll-bar sprite, the multi-colour swatch, check boxes, dialog buttons and list icons
 * with plain QPainter calls. The sprite and the swatch are painted directly, while the other
 * functions return a lambda that holds its state by value and draws once it is given a painter and
 * a size. The sprite is a fixed grid filled by the arrow, thumb and track helpers, which take a
 * cell rectangle and, where the look varies, a row number for the state. Several painters leave
 * their pen, brush and antialiasing hint set, so a caller that reuses one painter has to save and
 * restore it.
 */
#include "tools/skingen/ControlArt.h"

#include <QLinearGradient>

namespace skingen {

namespace {

// Nine columns by three rows of these cells make a sprite of 117 x 48. PaintScrollSprite ignores
// the size it is given, so a change here has to go with the size of the target picture.
constexpr int kCellW = 13, kCellH = 16;

QColor ArrowFace(int row)
{
    // Row 0 is normal and row 1 hover; other values fall through to the pressed colour.
    return row == 0 ? QColor(40, 40, 46) : row == 1 ? colour::kMenuHot : colour::kMenu.darker(120);
}

QColor ThumbFace(int row)
{
    return row == 0 ? QColor(88, 44, 44) : row == 1 ? colour::kMenuHot : colour::kRedBright;
}

void Arrow(QPainter& p, QRectF cell, int row, int direction)  // 0 up, 1 down, 2 left, 3 right
{
    p.fillRect(cell, QColor(12, 12, 14));
    const QRectF face = cell.adjusted(1, 1, -1, -1);
    // The shading runs across the pointing direction: left to right for up and down, top to bottom
    // for left and right.
    QLinearGradient g(face.topLeft(), direction < 2 ? face.topRight() : face.bottomLeft());
    // Qt darkens when the factor for lighter() is below 100, so the pressed face starts darker
    // than it ends, while the other two start with a highlight.
    g.setColorAt(0, ArrowFace(row).lighter(row == 2 ? 90 : 125));
    g.setColorAt(1, ArrowFace(row));
    p.fillRect(face, g);
    const QPointF c = face.center();
    QPolygonF tri;
    // Half the base and half the height of the triangle. In the first cell the centre is (6.5, 8),
    // so the up arrow has its base from 3.3 to 9.7 at y 10 and its tip at y 6.
    const qreal a = 3.2, b = 2.0;
    switch (direction) {
        case 0:
            tri = {c + QPointF(-a, b), c + QPointF(a, b), c + QPointF(0, -b)};
            break;
        case 1:
            tri = {c + QPointF(-a, -b), c + QPointF(a, -b), c + QPointF(0, b)};
            break;
        case 2:
            tri = {c + QPointF(b, -a), c + QPointF(b, a), c + QPointF(-b, 0)};
            break;
        default:
            tri = {c + QPointF(-b, -a), c + QPointF(-b, a), c + QPointF(b, 0)};
            break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(row == 0 ? QColor(200, 200, 208) : colour::kText);
    p.drawPolygon(tri);
}

void Track(QPainter& p, QRectF cell, bool vertical)
{
    p.fillRect(cell, QColor(12, 12, 14));
    // The groove is centred (5 + 3 + 5 = 13 and 6 + 4 + 6 = 16) and spans the full cell along its
    // length, so repeated cells join without a gap.
    const QRectF groove = vertical ? QRectF(cell.left() + 5, cell.top(), 3, cell.height())
                                   : QRectF(cell.left(), cell.top() + 6, cell.width(), 4);
    p.fillRect(groove, QColor(30, 30, 35));
}

void Thumb(QPainter& p, QRectF cell, int row, bool vertical)
{
    p.fillRect(cell, QColor(12, 12, 14));
    // Without the save and restore, the clip would hide the cells painted after this one and
    // antialiasing would leak into their arrows.
    p.save();
    p.setClipRect(cell);
    p.setRenderHint(QPainter::Antialiasing);
    // Longer than the cell so that its middle rows are plain and tile cleanly; the 6-pixel ends
    // are the rounded caps.
    const QRectF body = vertical ? QRectF(cell.left() + 2, cell.top() + 1, 9, cell.height() - 2)
                                 : QRectF(cell.left() + 1, cell.top() + 3, cell.width() - 2, 10);
    // The gradient runs across the thickness of the thumb, so the shade does not change along its
    // length.
    QLinearGradient g(body.topLeft(), vertical ? body.topRight() : body.bottomLeft());
    g.setColorAt(0, ThumbFace(row).lighter(130));
    g.setColorAt(1, ThumbFace(row).darker(115));
    p.setPen(QPen(ThumbFace(row).darker(170), 1));
    p.setBrush(g);
    // The half-pixel inset puts the centre of the one-pixel outline on pixel centres, which keeps
    // the stroke crisp and inside the body.
    p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    p.restore();
}

}  // namespace

void PaintScrollSprite(QPainter& p, QSize)
{
    for (int row = 0; row < 3; ++row) {
        // For example, column 4 in row 1 starts at (52, 16).
        auto cell = [row](int column) {
            return QRectF(column * kCellW, row * kCellH, kCellW, kCellH);
        };
        Arrow(p, cell(0), row, 0);
        Arrow(p, cell(1), row, 1);
        Thumb(p, cell(2), row, true);
        Track(p, cell(3), true);
        Arrow(p, cell(4), row, 2);
        Arrow(p, cell(5), row, 3);
        Thumb(p, cell(6), row, false);
        Track(p, cell(7), false);
        p.fillRect(cell(8), QColor(12, 12, 14));
    }
    // Painted once, in the normal row, after the corner fill that would otherwise cover it; the
    // corner cells of the other two rows stay plain.
    p.fillRect(QRectF(8 * kCellW + 3, 3, 7, 7), QColor(30, 30, 35));
}

void PaintMultiColour(QPainter& p, QSize size)
{
    const QRectF r(0, 0, size.width(), size.height());
    QLinearGradient hue(r.topLeft(), r.topRight());
    for (int i = 0; i <= 6; ++i) {
        // Seven stops step the hue by 60 degrees. The modulo turns the last one, 360, back into 0,
        // so both ends are the same red.
        hue.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 230, 255));
    }
    p.fillRect(r, hue);
    // White fades out towards the middle and black fades in below it, so the pure hue shows at
    // half height.
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    shade.setColorAt(0, QColor(255, 255, 255, 70));
    shade.setColorAt(0.5, QColor(255, 255, 255, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 80));
    p.fillRect(r, shade);
    // A one-pixel frame as filled strips, so it lands on whole pixels at every scale.
    const QColor frame(10, 10, 12);
    p.fillRect(QRectF(0, 0, r.width(), 1), frame);
    p.fillRect(QRectF(0, r.height() - 1, r.width(), 1), frame);
    p.fillRect(QRectF(0, 0, 1, r.height()), frame);
    p.fillRect(QRectF(r.width() - 1, 0, 1, r.height()), frame);
}

Painter CheckBox(bool ticked)
{
    return [ticked](QPainter& p, QSize size) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
        if (ticked) {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, colour::kRedBright);
            g.setColorAt(1, colour::kMenuHot);
            p.setPen(QPen(QColor(255, 150, 140), 1));
            p.setBrush(g);
        } else {
            p.setPen(QPen(QColor(100, 100, 110), 1));
            p.setBrush(QColor(12, 12, 14));
        }
        p.drawRoundedRect(r, 2.5, 2.5);
        if (ticked) {
            // Both axes of the tick scale with the width, so the box is expected to be square. At
            // 13 pixels w is 12 and the tick runs (3, 6.2), (5.2, 8.4), (9.2, 3.6).
            const qreal w = r.width();
            p.setPen(QPen(colour::kText, w / 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(w * 0.25, w * 0.52), QPointF(w * 0.43, w * 0.7),
                                      QPointF(w * 0.77, w * 0.3)}));
        }
    };
}

Painter CloseButton(bool hover)
{
    return [hover](QPainter& p, QSize size) {
        const QRectF r(0, 0, size.width(), size.height());
        DrawButtonPlate(p, r, hover ? ButtonState::Hover : ButtonState::Normal);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = r.center();
        p.setPen(
            QPen(hover ? colour::kText : QColor(200, 200, 208), 1.8, Qt::SolidLine, Qt::RoundCap));
        // The arms have a fixed reach of 4 from the centre, so the cross does not grow with the
        // button.
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
    };
}

Painter RecordButton(bool hover, int visibleWidth)
{
    return [hover, visibleWidth](QPainter& p, QSize size) {
        const QRectF r(0, 0, visibleWidth, size.height());
        DrawButtonPlate(p, r, hover ? ButtonState::Hover : ButtonState::Normal);
        p.setRenderHint(QPainter::Antialiasing);
        // The lamp is placed from the right edge of the plate, not of the picture: a visibleWidth
        // of 40 puts it at x 31.
        const QPointF c(r.right() - 9, r.center().y());
        if (hover) {
            // The glow goes down before the dot so that the dot stays sharp on top of it.
            DrawGlow(p, c, 8, colour::kGlow, 200);
        }
        p.setPen(QPen(QColor(255, 170, 160), 1));
        p.setBrush(hover ? colour::kText : colour::kRedBright);
        p.drawEllipse(c, 3.5, 3.5);
    };
}

Painter ListIcon(bool add)
{
    return [add](QPainter& p, QSize size) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
        p.setPen(QPen(colour::kRedBright, 1));
        p.setBrush(colour::kMenu);
        p.drawRoundedRect(r, 2.5, 2.5);
        const QPointF c = r.center();
        p.setPen(QPen(colour::kText, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
        // The horizontal stroke alone reads as a minus; the second stroke turns it into a plus.
        if (add) {
            p.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
        }
    };
}

}  // namespace skingen
