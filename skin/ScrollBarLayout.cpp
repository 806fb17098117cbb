/*
 * Splits a bar's length into arrows, track and thumb in whole pixels, and maps a distance along
 * the bar back to the part there.
 */
#include "skin/ScrollBarLayout.h"

#include <algorithm>

namespace brevak {

ScrollBarLayout ScrollBarLayout::Compute(int length, int w, const ScrollInfo& info, int p)
{
    ScrollBarLayout layout;
    layout.length = length;
    // A bar too short for two full arrows gives each half its length and has no track.
    layout.arrow = length - 2 * w <= 0 ? length / 2 : w;
    layout.track = std::max(0, length - 2 * w);
    const int span = info.Span();
    const int range = info.maximum - info.minimum + 1;
    if (span <= 0 || layout.track <= 11 || range <= 0) {
        layout.thumb = 0;
    } else {
        // Length 200, w 16, range 0 to 99, page 10 and p 45 give track 168, thumb 16 and offset
        // 152 * 45 / 90 = 76.
        layout.thumb = std::max(12, layout.track * info.page / range);
    }
    if (span > 0) {
        layout.thumbOffset = (layout.track - layout.thumb) * (p - info.minimum) / span;
    } else {
        layout.thumbOffset = (layout.track - layout.thumb) / 2;
    }
    return layout;
}

ScrollPart ScrollBarLayout::PartAt(int d) const
{
    if (d < 0 || d >= length) {
        return ScrollPart::None;
    }
    if (d < arrow) {
        return ScrollPart::FirstArrow;
    }
    if (d >= length - arrow) {
        return ScrollPart::SecondArrow;
    }
    if (d < ThumbStart()) {
        return ScrollPart::TrackBefore;
    }
    if (d < ThumbEnd()) {
        return ScrollPart::Thumb;
    }
    return ScrollPart::TrackAfter;
}

}  // namespace brevak
