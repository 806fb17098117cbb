// The device form of macros: encoding a macro's items into a slot, the main window's rebuild of
// the twelve slots (BuildMacroSlots) and the macro manager's own buffers (OnBnMacroSave).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macro/MacroFile.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/SettingsRecord.h"

namespace brevak {

inline constexpr uint8_t kSlotMarkerMain = 0x05;     // first-event marker of BuildMacroSlots
inline constexpr uint8_t kSlotMarkerManager = 0x32;  // first-event marker of OnBnMacroSave
inline constexpr uint8_t kEventPress = 0x7F;
inline constexpr uint8_t kEventRelease = 0xFF;
inline constexpr std::size_t kManagerBufferSize = 508;

using KeyCodeLookup = uint8_t (*)(std::string_view name);

// Encodes a macro into `out`, which is cleared first: loop count big-endian in bytes 0-1, the
// first press as marker and key code in bytes 2-3, then 4 bytes per event (type, key code,
// delay big-endian), the delay taken from the item before the event. Items before the first
// press are skipped; a macro without a press leaves `out` all zero. Writing stops at the end
// of `out`, so in a 130-byte slot a 33rd event keeps only its type and key code.
void EncodeMacro(const std::vector<std::string>& items, int loopCount, uint8_t marker,
                 KeyCodeLookup keyCode, std::span<uint8_t> out);

// Re-encodes every listed macro (at most twelve) into the macro slots of `record` with marker
// 0x05 and GetKeyCode; the slots after the last listed macro are cleared. Without a macro file
// (no "MacroName" section) nothing changes.
void BuildMacroSlots(PrivateProfile& ini, const std::string& macroFilePath, SettingsRecord& record);

// The macro manager's twelve 508-byte buffers; only the first 130 bytes of each leave.
class MacroBuffers {
public:
    // OnBnMacroSave: clears all twelve buffers and encodes each listed macro with marker 0x32
    // and GetManagerKeyCode. Returns false, changing nothing, when there is no macro file.
    bool Encode(MacroFile& file);
    // The loop-count field's write: bytes 0-1 of a buffer (ignored for slots past twelve).
    void SetLoopCount(std::size_t slot, int loopCount);
    std::span<const uint8_t> Slot(std::size_t slot) const;  // the 130 bytes that leave
    // The main window's copy after OK: 130 bytes of each buffer into the record's slots.
    void CopyToRecord(SettingsRecord& record) const;

private:
    std::array<std::array<uint8_t, kManagerBufferSize>, kMacroSlotCount> buffers_{};
};

}  // namespace brevak
