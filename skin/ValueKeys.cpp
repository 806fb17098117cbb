/*
 * Computes the target index for a key without storing anything; at either end the result can equal
 * the current index, which still counts as a step, unlike nullopt.
 */
#include "skin/ValueKeys.h"

#include <QKeyEvent>
#include <algorithm>

namespace brevak {

std::optional<int> SteppedChoice(const QKeyEvent& event, int index, int count)
{
    // With count 0 the clamp below would get bounds 0 and -1, which std::clamp does not allow.
    if (count <= 0)
        return std::nullopt;
    // Integer division: 45 choices jump by 4, while 6 would give 0 without the floor of 1.
    const int large = std::max(1, count / 10);
    int to = index;
    switch (event.key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            to = index - 1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            to = index + 1;
            break;
        case Qt::Key_PageDown:
            to = index - large;
            break;
        case Qt::Key_PageUp:
            to = index + large;
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            to = count - 1;
            break;
        default:
            return std::nullopt;
    }
    return std::clamp(to, 0, count - 1);
}

}  // namespace brevak
