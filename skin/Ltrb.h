// Rectangles as the windows' layout tables give them: left, top, right, bottom.
#pragma once

#include <QPoint>
#include <QRect>

namespace brevak {

// The right and bottom edges are exclusive, as in the tables.
constexpr QRect Ltrb(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

}  // namespace brevak
