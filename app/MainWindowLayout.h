// Where the main window puts its controls and pictures: fixed client pixels, and the left
// column's arithmetic for its collapsible sections.
#pragma once

#include <QPoint>
#include <QRect>
#include <array>

#include "skin/Ltrb.h"

namespace brevak::layout {

using brevak::Ltrb;

inline constexpr QRect kResetButton = Ltrb(798, 604, 855, 634);
inline constexpr QRect kCancelButton = Ltrb(860, 604, 917, 634);
inline constexpr QRect kApplyButton = Ltrb(923, 604, 980, 634);
inline constexpr QRect kCloseButton = Ltrb(979, 5, 994, 20);
inline constexpr QRect kMinimiseButton = Ltrb(958, 5, 973, 20);
inline constexpr QRect kHelpButton = Ltrb(937, 5, 952, 20);
inline constexpr QRect kConfigButton = Ltrb(18, 604, 158, 634);
inline constexpr QRect kTopViewButton = Ltrb(435, 527, 497, 556);
inline constexpr QRect kSideViewButton = Ltrb(505, 527, 567, 556);
inline constexpr QRect kButtonHeader = Ltrb(20, 107, 262, 127);
inline constexpr QRect kMacroHeader = Ltrb(20, 132, 262, 170);
inline constexpr QRect kAxisHeader = Ltrb(20, 175, 262, 195);
inline constexpr QRect kContainer = QRect(735, 32, 260, 561);
// The picture of the mouse, repainted when the selection or the view changes.
inline constexpr QRect kMouseArea = Ltrb(262, 2, 734, 500);
// The left column, repainted after a section change.
inline constexpr QRect kLeftColumnAfterButtons = Ltrb(20, 107, 262, 507);
inline constexpr QRect kLeftColumnAfterAxis = Ltrb(20, 107, 262, 527);

inline constexpr int kSliderWidth = 208;
inline constexpr int kSliderHeight = 9;
inline constexpr int kSliderMin = 1;
inline constexpr int kSliderMax = 11;
inline constexpr int kSliderIdX = 2025;
inline constexpr int kSliderIdY = 2026;

inline constexpr int kButtons = 7;

// The arrow at the right end of a drop-down's picture, which its caption keeps clear of.
inline constexpr int kDropdownArrowWidth = 17;

// Drop-down k (0..6): 120, 154 + 20k, 250, 170 + 20k.
constexpr QRect Dropdown(int k)
{
    return Ltrb(120, 154 + 20 * k, 250, 170 + 20 * k);
}

// Views of the mouse picture.
enum class View { Top = 1, Side = 2 };

// The image number of a button: the fourth and fifth buttons swap pictures.
constexpr int ImageNumber(int button)
{
    return button == 3 ? 5 : button == 4 ? 4 : button + 1;
}

// Where image n (1..7) of a view goes.
inline constexpr std::array<QPoint, 7> kTopImages = {
    QPoint(350, 102), QPoint(550, 102), QPoint(498, 190), QPoint(350, 247),
    QPoint(350, 315), QPoint(498, 250), QPoint(498, 285)};
inline constexpr std::array<QPoint, 7> kSideImages = {
    QPoint(400, 155), QPoint(335, 155), QPoint(415, 250), QPoint(490, 270),
    QPoint(545, 265), QPoint(460, 158), QPoint(487, 158)};

// The left column in its current state.
struct LeftColumn {
    QRect buttonHeader;
    QRect macroHeader;
    QRect axisHeader;
    QRect sliderX;  // only meaningful while the axis section is expanded
    QRect sliderY;
};

// `buttonsHeight` is the height of "BK_ButtonAssignment.png": an expanded button section moves
// the two headers below it down by that much.
constexpr LeftColumn ComputeLeftColumn(bool buttonsExpanded, int buttonsHeight)
{
    const int shift = buttonsExpanded ? buttonsHeight : 0;
    LeftColumn c{
        kButtonHeader, kMacroHeader.translated(0, shift), kAxisHeader.translated(0, shift), {}, {}};
    const int left = c.axisHeader.left();
    const int bottom = c.axisHeader.bottom() + 1;  // the tables' exclusive bottom edge
    c.sliderX = QRect(left + 17, bottom + 40, kSliderWidth, kSliderHeight);
    c.sliderY = QRect(left + 17, bottom + 100, kSliderWidth, kSliderHeight);
    return c;
}

}  // namespace brevak::layout
