// Where the settings column puts its eight section headers and their panels, and how tall the
// content is, for a given set of open sections.
#pragma once

#include <QRect>
#include <QSize>
#include <array>

namespace brevak {

inline constexpr int kColumnSections = 8;
inline constexpr int kDpiSection = 1;
inline constexpr int kPadSection = 3;  // shown only while a pad is connected
inline constexpr int kPollingSection = 4;

inline constexpr int kHeaderWidth = 242;
inline constexpr int kHeaderHeight = 20;
inline constexpr int kFirstHeaderTop = 2;
inline constexpr int kSectionGap = 5;  // between an element and the header below it
inline constexpr int kColumnLineStep = 60;

struct ColumnGeometry {
    // Index 0..7 for sections 1..8. A section that is not shown keeps an empty header.
    std::array<QRect, kColumnSections> headers{};
    std::array<QRect, kColumnSections> panels{};  // empty while the section is closed
    int contentHeight = 0;                        // the lowest element's bottom plus one gap
};

// Stacks the shown headers from the top, each open panel directly below its header and the next
// header one gap below the lowest element above it. The pad section counts only while present.
ColumnGeometry ComputeColumn(const std::array<QSize, kColumnSections>& panelSizes,
                             const std::array<bool, kColumnSections>& open, bool padPresent);

// The height the scrolled content gets: never shorter than the visible page, so content that
// fits leaves nothing to scroll.
int ColumnScrollHeight(int contentHeight, int pageHeight);

}  // namespace brevak
