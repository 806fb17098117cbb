#include "skin/FocusMark.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace brevak {

bool ShowsFocusMark(const QWidget& widget)
{
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void DrawFocusMark(QPainter& painter, const QRect& box, const QColor& color)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen(color, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(1, 1, -2, -2));
    painter.restore();
}

}  // namespace brevak
