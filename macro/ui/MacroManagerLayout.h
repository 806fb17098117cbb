// Where the macro manager puts its controls and pictures, in client pixels.
#pragma once

#include <QRect>

#include "skin/Ltrb.h"

namespace brevak::macro_layout {

using brevak::Ltrb;

inline constexpr QRect kTitle = Ltrb(15, 0, 414, 31);
inline constexpr QRect kClose = Ltrb(427, 17, 478, 41);
inline constexpr QRect kSelectLabel = Ltrb(16, 60, 134, 78);
inline constexpr QRect kSequenceLabel = Ltrb(148, 60, 266, 78);
inline constexpr QRect kOptionsLabel = Ltrb(279, 60, 397, 78);
inline constexpr QRect kNameList = Ltrb(21, 82, 130, 353);
inline constexpr QRect kEventList = Ltrb(153, 82, 262, 353);
// Wider than the table's 295..384, within the options box: the caption fits on one line.
inline constexpr QRect kRecordButton = Ltrb(281, 87, 403, 111);
inline constexpr QRect kRecordDelayText = Ltrb(290, 136, 370, 206);
inline constexpr QRect kRecordDelayCheck = Ltrb(370, 144, 384, 158);
inline constexpr QRect kLoopsLabel = Ltrb(296, 299, 401, 314);
inline constexpr QRect kLoopCheck = Ltrb(296, 314, 310, 328);
inline constexpr QRect kLoopField = Ltrb(298, 333, 379, 345);
inline constexpr QRect kNew = Ltrb(17, 367, 75, 392);
inline constexpr QRect kDelete = Ltrb(77, 367, 135, 392);
inline constexpr QRect kOk = Ltrb(298, 394, 352, 422);
inline constexpr QRect kCancel = Ltrb(354, 394, 408, 422);

// The context menu's commands.
inline constexpr int kMenuDelete = 32771;
inline constexpr int kMenuInsertLeft = 32772;
inline constexpr int kMenuInsertMiddle = 32773;
inline constexpr int kMenuInsertRight = 32774;
inline constexpr int kMenuInsertDelay = 32786;

}  // namespace brevak::macro_layout
