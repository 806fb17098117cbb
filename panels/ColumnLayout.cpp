/*
 * Computes the column's rectangles in one downward pass, carrying along the top of the next header
 * and keeping no state between calls.
 */
#include "panels/ColumnLayout.h"

#include <algorithm>

namespace brevak {

ColumnGeometry ComputeColumn(const std::array<QSize, kColumnSections>& panelSizes,
                             const std::array<bool, kColumnSections>& open, bool padPresent)
{
    ColumnGeometry g;
    int top = kFirstHeaderTop;
    int bottom = 0;
    for (int i = 0; i < kColumnSections; ++i) {
        // Skipped without moving top, so section 4 takes this place.
        if (i + 1 == kPadSection && !padPresent)
            continue;
        g.headers[i] = QRect(0, top, kHeaderWidth, kHeaderHeight);
        bottom = top + kHeaderHeight;
        if (open[i]) {
            // With section 1 open at height 100, its panel starts at 22 and header 2 at 127.
            g.panels[i] = QRect(QPoint(0, bottom), panelSizes[i]);
            bottom += panelSizes[i].height();
        }
        top = bottom + kSectionGap;
    }
    g.contentHeight = bottom + kSectionGap;
    return g;
}

int ColumnScrollHeight(int contentHeight, int pageHeight)
{
    return std::max(contentHeight, pageHeight);
}

}  // namespace brevak
