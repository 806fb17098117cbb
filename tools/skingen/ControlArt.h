// Painters for small controls: the scroll-bar sprite, the multi-colour swatch, check boxes,
// dialog buttons and list icons.
#pragma once

#include "tools/skingen/Art.h"
#include "tools/skingen/SkinTable.h"

namespace skingen {

// 9 x 3 cells: up, down, thumb, track (vertical), left, right, thumb, track (horizontal),
// corner; rows normal, hover, pressed.
void PaintScrollSprite(QPainter& p, QSize size);
void PaintMultiColour(QPainter& p, QSize size);
Painter CheckBox(bool ticked);
Painter CloseButton(bool hover);
// The record button: a plate as wide as the control (visibleWidth) inside the wider cut.
Painter RecordButton(bool hover, int visibleWidth);
Painter ListIcon(bool add);

}  // namespace skingen
