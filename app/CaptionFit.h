// Captions that fit their controls in every language: a smaller font first, down to a readable
// floor, then a wider control where the layout has room.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

#include "skin/SkinBitmap.h"

namespace brevak {

class CBitmapBtn;

// Below this a caption is no longer read at a glance; the control grows instead.
inline constexpr int kCaptionFloorPx = 11;

// Width the caption of `button` takes with its font at `pixelSize`.
int CaptionWidth(const CBitmapBtn& button, int pixelSize);
// The caption fits its box at the button's current font and width.
bool CaptionFits(const CBitmapBtn& button);

// One font size for a row of buttons that belong together: the largest from `preferred` down to
// the floor at which every caption fits its button, else the floor.
int RowCaptionSize(const std::vector<const CBitmapBtn*>& row, int preferred);
// The button width that holds its caption at `pixelSize` (never less than `width`).
int WidthForCaption(const CBitmapBtn& button, int pixelSize, int width);

// A skin picture made `width` wide by stretching its middle column; the ends, where the rounded
// corners are, keep their pixels.
QImage StretchMiddle(const QImage& image, int width, int end = 8);
// The same for both densities, so the stretched button stays sharp on a dense screen.
SkinBitmap StretchMiddle(const SkinBitmap& bitmap, int width, int end = 8);

// The largest pixel size from `preferred` down to `floor` at which `text`, wrapped at words,
// fits `box`; `floor` when none does.
int WrappedTextSize(const QString& text, QFont font, const QRect& box, int preferred, int floor);

}  // namespace brevak
