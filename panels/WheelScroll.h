// The settings column's wheel rule: how far a wheel turn scrolls, and the collection of the
// small deltas that high-resolution wheels and touchpads send.
#pragma once

#include <functional>

namespace brevak {

// The desktop's wheel setting: lines per notch, or kOneScreenPerNotch.
inline constexpr int kOneScreenPerNotch = -1;
using WheelLinesSource = std::function<int()>;
// QApplication::wheelScrollLines(): no Linux desktop reports one screen per notch.
WheelLinesSource DesktopWheelLines();

// Pixels to move for `notches` whole notches (positive: the content moves up, i.e. towards the
// top). One screen per notch moves a page per notch; otherwise n = lines x notches, and the
// column moves one line when n < 6, else n / 3 lines.
int WheelScrollPixels(int wheelLines, int notches, int page, int lineStep);

// Collects wheel deltas into whole notches of 120; a turn the other way drops what was kept.
class WheelNotches {
public:
    // Returns the whole notches now complete (signed), keeping the rest for the next delta.
    int Add(int delta);
    int Pending() const { return pending_; }
    void Reset() { pending_ = 0; }

private:
    int pending_ = 0;
};

}  // namespace brevak
