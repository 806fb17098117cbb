#include "macro/MacroSlotButtons.h"

namespace brevak {

void ShiftMacroButtonsAfterDelete(SettingsRecord& record, int removedSlot)
{
    if (removedSlot < 0 || removedSlot >= static_cast<int>(kMacroSlotCount))
        return;
    for (std::size_t b = 0; b < kButtonColumns - 1; ++b) {
        uint8_t& slot = record.buttonMacroIndex[b];
        if (record.buttonType[b] == kButtonTypeMacro && slot > removedSlot &&
            slot < kMacroSlotCount)
            --slot;
    }
}

}  // namespace brevak
