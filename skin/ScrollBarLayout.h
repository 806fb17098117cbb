// Where the arrows, track pieces and thumb of a skinned scroll bar lie along its axis.
#pragma once

namespace brevak {

// Parts of a bar; the values are the classic scroll codes the parts send.
enum class ScrollPart {
    None = -1,
    FirstArrow = 0,   // line up / left
    SecondArrow = 1,  // line down / right
    TrackBefore = 2,  // page up / left
    TrackAfter = 3,   // page down / right
    Thumb = 5,
};

// Scroll information in the classic form: maximum includes the last page, so positions run from
// minimum to maximum - page + 1.
struct ScrollInfo {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    int Span() const { return maximum - minimum - page + 1; }
};

struct ScrollBarLayout {
    int length = 0;       // L: the bar along its axis
    int arrow = 0;        // a
    int track = 0;        // T
    int thumb = 0;        // thumb length, 0 when there is none
    int thumbOffset = 0;  // from the end of the first arrow

    // w is the bar thickness (also the arrow length); p the position the thumb shows.
    static ScrollBarLayout Compute(int length, int w, const ScrollInfo& info, int p);

    int ThumbStart() const { return arrow + thumbOffset; }
    int ThumbEnd() const { return arrow + thumbOffset + thumb; }
    // The part at distance d from the bar's start; None outside the bar.
    ScrollPart PartAt(int d) const;
};

}  // namespace brevak
