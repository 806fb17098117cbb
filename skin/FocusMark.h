// The keyboard focus mark of the skinned controls: a dotted frame just inside the control.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace brevak {

void DrawFocusMark(QPainter& painter, const QRect& box, const QColor& color = QColor(253, 253, 253));

}  // namespace brevak
