// The keyboard focus mark of the skinned controls: a dotted frame just inside the control.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

namespace brevak {

// The widget has the focus and its window was last moved through by the keyboard: the mark is
// for keyboard users, as the desktop's own controls do it.
bool ShowsFocusMark(const QWidget& widget);

void DrawFocusMark(QPainter& painter, const QRect& box, const QColor& color = QColor(253, 253, 253));

}  // namespace brevak
