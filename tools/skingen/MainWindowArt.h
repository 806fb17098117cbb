// Painters for the main window: background, column pieces, headers, window and text buttons.
#pragma once

#include <QPoint>

#include "tools/skingen/Art.h"
#include "tools/skingen/SkinTable.h"

namespace skingen {

inline constexpr QSize kMainSize{1000, 640};

void PaintMainBackground(QPainter& p, QSize size);
// A piece of the main background as it sits at origin, so redrawn pieces line up seamlessly.
Painter MainPiece(QPoint origin);
void PaintLogo(QPainter& p, QSize size);
void PaintSmallLogo(QPainter& p, QSize size);
void PaintSectionHeader(QPainter& p, QSize size);
void PaintMacroHeader(QPainter& p, QSize size);
void PaintButtonAssignment(QPainter& p, QSize size);
void PaintSensitivityPanel(QPainter& p, QSize size);
void PaintContainerBackground(QPainter& p, QSize size);

enum class Glyph { Close, Minimise, Help };
Painter WindowButton(Glyph glyph, bool hover);
Painter TextButton(ButtonState state);
Painter Dropdown(bool hover);
Painter ButtonSlot(int index, bool hover);
// Opaque bar bitmaps of the slider markers: track (fill = false) or fill; the markers show only
// the top visibleHeight rows.
Painter HorizontalBar(bool fill, int visibleHeight);

}  // namespace skingen
