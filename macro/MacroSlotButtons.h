// Keeps the buttons that run macros pointing at the same macros when a macro is deleted.
#pragma once

#include "profile/SettingsRecord.h"

namespace brevak {

inline constexpr uint8_t kButtonTypeMacro = 11;

// Deleting the macro of slot `removedSlot` moves every later macro one slot down; the buttons
// 0..6 that run one of those macros move with it. Other buttons are left alone.
void ShiftMacroButtonsAfterDelete(SettingsRecord& record, int removedSlot);

}  // namespace brevak
