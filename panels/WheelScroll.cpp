/*
 * Converts raw wheel deltas to whole notches, and notches to a signed pixel distance.
 */
#include "panels/WheelScroll.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>

namespace brevak {

WheelLinesSource DesktopWheelLines()
{
    return [] { return QApplication::wheelScrollLines(); };
}

int WheelScrollPixels(int wheelLines, int notches, int page, int lineStep)
{
    if (notches == 0)
        return 0;
    const int sign = notches > 0 ? 1 : -1;
    const int count = std::abs(notches);
    if (wheelLines == kOneScreenPerNotch)
        return sign * count * page;
    const int n = std::max(wheelLines, 0) * count;
    // With 3 lines per notch, one notch gives n = 3 and moves one line; two give n = 6 and move
    // two.
    const int lines = n >= 6 ? std::max(1, n / 3) : 1;
    return sign * lines * lineStep;
}

int WheelNotches::Add(int delta)
{
    if ((delta > 0 && pending_ < 0) || (delta < 0 && pending_ > 0))
        pending_ = 0;
    pending_ += delta;
    // Division truncates towards zero, so the rest keeps its sign: 80 and then 80 give one notch
    // and leave 40.
    const int notches = pending_ / 120;
    pending_ -= notches * 120;
    return notches;
}

}  // namespace brevak
