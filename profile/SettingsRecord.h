// The 1884-byte settings record: one whole profile, in its stored byte layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace brevak {

// Sum of the fields below: 323 bytes before the macro slots, 12 * 130 = 1560 bytes of slots and
// one closing gap byte. Changing a count or an array size moves every field behind it and breaks
// the stored format.
inline constexpr std::size_t kRecordSize = 1884;
inline constexpr std::size_t kMacroSlotCount = 12;
inline constexpr std::size_t kMacroSlotSize = 130;
inline constexpr std::size_t kButtonColumns = 8;  // buttons 0..6 plus a reserved column 7
inline constexpr std::size_t kStageCount = 7;

// Every byte is named or marked as a gap; the layout is a stored format (profile files,
// exports), so each offset is checked below.
struct SettingsRecord {
    // Every member is a uint8_t or an array of them, so the compiler needs no padding and each
    // offset is just the sum of the sizes before it. A wider type here could bring alignment
    // padding and a byte order into the stored bytes.
    uint8_t profileIndex;
    uint8_t reserved1[4];
    uint8_t reportInterval;  // ms per report: 1, 2, 4, 8; 0 is shown as 2
    uint8_t reserved2;
    // The stage arrays are parallel: index i means the same stage in each. Seven entries from
    // offset 7 end at 13, and the gap byte at 14 fills the group up to eight.
    uint8_t dpiStandard[kStageCount];
    uint8_t gap14;
    uint8_t dpiFine[kStageCount];
    uint8_t gap22;
    uint8_t dpiEnabled[kStageCount];
    uint8_t gap30;
    uint8_t dpiEnabledSpare[kStageCount];
    uint8_t gap38;
    // Three bytes for each stage in turn, so stage 6 takes 39 + 6 * 3 = 57 to 59, right before the
    // spare triple at 60.
    uint8_t dpiColor[kStageCount][3];
    uint8_t dpiColorSpare[3];
    uint8_t lightEffect;
    uint8_t lightParam[9];
    uint8_t lightSpare;
    uint8_t gap74[14];
    uint8_t lightColor[6][3];
    uint8_t gap106[6];
    uint8_t lightColorIndex;
    uint8_t padEffect;
    uint8_t padParam[9];
    uint8_t padSpare;
    uint8_t gap124[12];
    uint8_t padColor[6][3];
    uint8_t gap154[6];
    uint8_t padColorIndex;
    uint8_t pointerPrecision;  // 1 = on, anything else off
    uint8_t scrollOneScreen;
    uint8_t pointerSpeed;
    uint8_t wheelLines;
    uint8_t doubleClickSpeed;
    uint8_t angleSnapLevel;
    uint8_t angleSnapOn;
    uint8_t reserved3;
    uint8_t sensitivityX;
    uint8_t sensitivityY;
    // From here to buttonMacroMode the record is a table of 19 rows with 8 columns, one column per
    // button. Button 2 has its type at 171 + 2 = 173 and its DPI action at 179 + 2 = 181. The rows
    // end at 171 + 19 * 8 = 323, where the macro slots start.
    uint8_t buttonType[kButtonColumns];
    uint8_t buttonDpiAction[kButtonColumns];
    uint8_t buttonSpare[kButtonColumns];
    uint8_t buttonMediaCode[kButtonColumns];
    uint8_t buttonCommandIndex[kButtonColumns];
    uint8_t buttonReservedA[3][kButtonColumns];
    uint8_t buttonOfficeKey[kButtonColumns];
    uint8_t buttonKey[kButtonColumns];
    uint8_t buttonReservedB[7][kButtonColumns];
    uint8_t buttonMacroIndex[kButtonColumns];
    uint8_t buttonMacroMode[kButtonColumns];
    // Slot n starts at 323 + 130 * n, so the last one, slot 11, covers 1753 to 1882.
    uint8_t macroSlot[kMacroSlotCount][kMacroSlotSize];
    uint8_t gap1883;

    // Views the record as raw bytes in stored order. The pointer is good for kRecordSize bytes and
    // only as long as the record lives; writes through it change the fields directly.
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
};

// Catches a field appended after gap1883, which would pass all the offset checks below.
static_assert(sizeof(SettingsRecord) == kRecordSize);
// The offsets are checked one by one because swapping two fields of equal size would leave the
// total size unchanged.
static_assert(offsetof(SettingsRecord, profileIndex) == 0);
static_assert(offsetof(SettingsRecord, reserved1) == 1);
static_assert(offsetof(SettingsRecord, reportInterval) == 5);
static_assert(offsetof(SettingsRecord, reserved2) == 6);
static_assert(offsetof(SettingsRecord, dpiStandard) == 7);
static_assert(offsetof(SettingsRecord, gap14) == 14);
static_assert(offsetof(SettingsRecord, dpiFine) == 15);
static_assert(offsetof(SettingsRecord, gap22) == 22);
static_assert(offsetof(SettingsRecord, dpiEnabled) == 23);
static_assert(offsetof(SettingsRecord, gap30) == 30);
static_assert(offsetof(SettingsRecord, dpiEnabledSpare) == 31);
static_assert(offsetof(SettingsRecord, gap38) == 38);
static_assert(offsetof(SettingsRecord, dpiColor) == 39);
static_assert(offsetof(SettingsRecord, dpiColorSpare) == 60);
static_assert(offsetof(SettingsRecord, lightEffect) == 63);
static_assert(offsetof(SettingsRecord, lightParam) == 64);
static_assert(offsetof(SettingsRecord, lightSpare) == 73);
static_assert(offsetof(SettingsRecord, gap74) == 74);
static_assert(offsetof(SettingsRecord, lightColor) == 88);
static_assert(offsetof(SettingsRecord, gap106) == 106);
static_assert(offsetof(SettingsRecord, lightColorIndex) == 112);
static_assert(offsetof(SettingsRecord, padEffect) == 113);
static_assert(offsetof(SettingsRecord, padParam) == 114);
static_assert(offsetof(SettingsRecord, padSpare) == 123);
static_assert(offsetof(SettingsRecord, gap124) == 124);
static_assert(offsetof(SettingsRecord, padColor) == 136);
static_assert(offsetof(SettingsRecord, gap154) == 154);
static_assert(offsetof(SettingsRecord, padColorIndex) == 160);
static_assert(offsetof(SettingsRecord, pointerPrecision) == 161);
static_assert(offsetof(SettingsRecord, scrollOneScreen) == 162);
static_assert(offsetof(SettingsRecord, pointerSpeed) == 163);
static_assert(offsetof(SettingsRecord, wheelLines) == 164);
static_assert(offsetof(SettingsRecord, doubleClickSpeed) == 165);
static_assert(offsetof(SettingsRecord, angleSnapLevel) == 166);
static_assert(offsetof(SettingsRecord, angleSnapOn) == 167);
static_assert(offsetof(SettingsRecord, reserved3) == 168);
static_assert(offsetof(SettingsRecord, sensitivityX) == 169);
static_assert(offsetof(SettingsRecord, sensitivityY) == 170);
static_assert(offsetof(SettingsRecord, buttonType) == 171);
static_assert(offsetof(SettingsRecord, buttonDpiAction) == 179);
static_assert(offsetof(SettingsRecord, buttonSpare) == 187);
static_assert(offsetof(SettingsRecord, buttonMediaCode) == 195);
static_assert(offsetof(SettingsRecord, buttonCommandIndex) == 203);
static_assert(offsetof(SettingsRecord, buttonReservedA) == 211);
static_assert(offsetof(SettingsRecord, buttonOfficeKey) == 235);
static_assert(offsetof(SettingsRecord, buttonKey) == 243);
static_assert(offsetof(SettingsRecord, buttonReservedB) == 251);
static_assert(offsetof(SettingsRecord, buttonMacroIndex) == 307);
static_assert(offsetof(SettingsRecord, buttonMacroMode) == 315);
static_assert(offsetof(SettingsRecord, macroSlot) == 323);
static_assert(offsetof(SettingsRecord, gap1883) == 1883);

// The image ends with the macro area: 920 + 12 * 130 = 2480. A change to the slot count or slot
// size has to be carried over here by hand, since no check ties the two together.
inline constexpr std::size_t kDeviceImageSize = 2480;
using DeviceImage = std::array<uint8_t, kDeviceImageSize>;

// Offsets within the device image.
inline constexpr std::size_t kImageProfileByte = 0;
inline constexpr std::size_t kImagePollingGroup = 4;  // 4 bytes: rate code + 3 sent back unchanged
inline constexpr std::size_t kImageCurrentStage = 9;
// Ends at 24 + 768 = 792, exactly where the button table begins, so clearing more would wipe
// button slots.
inline constexpr std::size_t kImageClearedArea = 24;  // 768 bytes, cleared per upload
inline constexpr std::size_t kImageClearedSize = 768;
// 32 * 4 = 128 bytes, which puts the macro area at 792 + 128 = 920.
inline constexpr std::size_t kImageButtonTable = 792;  // 32 slots of 4 bytes
inline constexpr std::size_t kImageMacroArea = 920;    // copy of macroSlot

}  // namespace brevak
