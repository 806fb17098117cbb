/*
 * Measures button captions in pixels and finds the font size or button width at which they fit.
 * CaptionWidth is the shared measure: a row either shrinks its font down to a floor, or a button
 * grows to hold its text. StretchMiddle widens a picture to a given width without distorting its
 * ends, and WrappedTextSize does the size search for wrapped text.
 */
#include "app/CaptionFit.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "skin/CBitmapBtn.h"

namespace brevak {

namespace {

// Air between the caption and the button's right edge.
constexpr int kRightMargin = 4;

}  // namespace

int CaptionWidth(const CBitmapBtn& button, int pixelSize)
{
    QFont font = button.CaptionFont();
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).horizontalAdvance(button.Caption());
}

bool CaptionFits(const CBitmapBtn& button)
{
    return CaptionWidth(button, button.CaptionFontHeight()) <= button.CaptionBox().width();
}

// One size for the whole row, so its longest caption decides. The floor is returned without being
// measured, so a caption may still be too wide there. An empty row gets the preferred size, if
// that is above the floor.
int RowCaptionSize(const std::vector<const CBitmapBtn*>& row, int preferred)
{
    for (int size = preferred; size > kCaptionFloorPx; --size) {
        const bool all = std::all_of(row.begin(), row.end(), [&](const CBitmapBtn* b) {
            return CaptionWidth(*b, size) + kRightMargin <= b->CaptionBox().width();
        });
        if (all)
            return size;
    }
    return kCaptionFloorPx;
}

int WidthForCaption(const CBitmapBtn& button, int pixelSize, int width)
{
    const int box = button.CaptionBox().width();
    // The part of the button outside its caption box is kept: width 100, box 80 and caption 90
    // need 90 + 4 + 20 = 114.
    const int needed = CaptionWidth(button, pixelSize) + kRightMargin + (button.width() - box);
    return std::max(width, needed);
}

QImage StretchMiddle(const QImage& image, int width, int end)
{
    // Returned as it is when already wide enough, or when the two ends leave no middle column to
    // stretch. Otherwise, 40 pixels widened to 100 with ends of 10 turn a middle of 20 into 80.
    if (image.isNull() || image.width() >= width || image.width() <= 2 * end)
        return image;
    QImage out(width, image.height(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(QPoint(0, 0), image, QRect(0, 0, end, image.height()));
    p.drawImage(QRect(end, 0, width - 2 * end, image.height()), image,
                QRect(end, 0, image.width() - 2 * end, image.height()));
    p.drawImage(QPoint(width - end, 0), image, QRect(image.width() - end, 0, end, image.height()));
    return out;
}

SkinBitmap StretchMiddle(const SkinBitmap& bitmap, int width, int end)
{
    QImage dense = bitmap.Dense();
    if (!dense.isNull()) {
        // The dense picture is handled at two pixels per unit, so width and end double; ratio 1
        // makes the drawing count real pixels.
        dense.setDevicePixelRatio(1);
        dense = StretchMiddle(dense, 2 * width, 2 * end);
    }
    return SkinBitmap(StretchMiddle(bitmap.Base(), width, end), dense);
}

int WrappedTextSize(const QString& text, QFont font, const QRect& box, int preferred, int floor)
{
    for (int size = preferred; size > floor; --size) {
        font.setPixelSize(size);
        const QRect used =
            QFontMetrics(font).boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft, text);
        // The width is checked too, because a single word longer than the box cannot wrap.
        if (used.height() <= box.height() && used.width() <= box.width())
            return size;
    }
    return floor;
}

}  // namespace brevak
