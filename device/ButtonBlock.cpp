/*
 * Turns the button settings of a SettingsRecord into the byte table that the mouse takes.
 * BuildButtonBlock clears the table, asks ButtonCode for the four bytes of each button, copies
 * them to the button's slot and then adds constant codes for four further slots. ButtonCode
 * chooses by button type and leaves command and macro-repeat values to two small lookups. No state
 * is kept between calls.
 */
#include "device/ButtonBlock.h"

#include <algorithm>

namespace brevak {
namespace {

ButtonCodeBytes CommandCode(uint8_t index)
{
    switch (index) {
        case 0:
            return {0x01, 0x94, 0x00, kKindConsumer};  // my computer
        case 1:
            return {0x02, 0x23, 0x00, kKindConsumer};  // web home
        case 2:
            return {0x02, 0x21, 0x00, kKindConsumer};  // search
        case 3:
            // Keyboard codes hold a modifier in b2 and up to two keys in b0 and b1. In HID usages
            // 0xE2 is left Alt, 0x2C is space and 0x1B is X.
            return {0x1B, 0x2C, 0xE2, kKindKeyboard};  // Alt+Space, X: maximise
        case 4:
            return {0x11, 0x2C, 0xE2, kKindKeyboard};  // Alt+Space, N: minimise
        case 5:
            return {0x00, 0x07, 0xE3, kKindKeyboard};  // Win+D
        case 6:
            return {0x00, 0x15, 0xE3, kKindKeyboard};  // Win+R
        default:
            return {};
    }
}

// Modes 0, 1 and 2 become 1, 3 and 2; a higher mode goes out unchanged.
uint8_t MacroRepeatCode(uint8_t mode)
{
    switch (mode) {
        case 0:
            return 1;
        case 1:
            return 3;
        case 2:
            return 2;
        default:
            return mode;
    }
}

}  // namespace

// The index is not checked here, so callers must keep k within 0..6 as BuildButtonBlock does.
ButtonCodeBytes ButtonCode(const SettingsRecord& r, std::size_t k)
{
    switch (r.buttonType[k]) {
        case 0:
            return {0x00, 0xF0, 0x00, kKindMouse};
        case 1:
            return {0x00, 0xF1, 0x00, kKindMouse};
        case 2:
            return {0x00, 0xF2, 0x00, kKindMouse};
        case 3:
            return {0x00, 0xF4, 0x00, kKindMouse};
        case 4:
            return {0x00, 0xF3, 0x00, kKindMouse};
        case 5:
            return {0x02, 0xF0, 0x01, 0x0C};
        case 6:
            return {0x00, 0x00, r.buttonDpiAction[k], kKindDpi};
        case 7:
            // 0x83 stands for consumer usage 0x183, so its high byte is 1.
            return {static_cast<uint8_t>(r.buttonMediaCode[k] == 0x83 ? 0x01 : 0x00),
                    r.buttonMediaCode[k], 0x00, kKindConsumer};
        case 8:
            // The stored key is sent with left Ctrl, HID usage 0xE0, as its modifier.
            return {0x00, r.buttonOfficeKey[k], 0xE0, kKindKeyboard};
        case 9:
            return CommandCode(r.buttonCommandIndex[k]);
        case 10:
            return {0x00, r.buttonKey[k], 0x00, kKindKeyboard};
        case 11:
            return {r.buttonMacroIndex[k], MacroRepeatCode(r.buttonMacroMode[k]), 0x00, kKindMacro};
        case 15:
            return {0x00, 0xF5, 0x00, kKindMouse};
        case 16:
            return {0x00, 0xF6, 0x00, kKindMouse};
        case 17:
            return {0x00, 0x00, 0x04, 0x0C};  // Fn
        case 18:
            return {0x00, 0x07, 0x02, 0x0C};  // snipe
        default:
            return {};  // 13 deactivated, 12, 14, 19 and above: no function
    }
}

void BuildButtonBlock(const SettingsRecord& r, uint8_t* table)
{
    // Slots 9 to 13 and 16 to 31 get no code below, so this fill is what makes them zero.
    std::fill_n(table, kButtonTableSize, 0);
    // The mouse numbers its fourth and fifth buttons the other way round.
    static constexpr std::size_t kSlotOfButton[kButtonCount] = {0, 1, 2, 4, 3, 5, 6};
    // Button 3 goes to slot 4, bytes 16..19, and button 4 to slot 3, bytes 12..15.
    for (std::size_t k = 0; k < kButtonCount; ++k) {
        const ButtonCodeBytes code = ButtonCode(r, k);
        std::copy(code.begin(), code.end(), table + 4 * kSlotOfButton[k]);
    }
    auto put = [&](std::size_t slot, ButtonCodeBytes code) {
        std::copy(code.begin(), code.end(), table + 4 * slot);
    };
    put(7, {0x00, 0x00, 0x03, 0x0C});
    put(8, {0x00, 0x00, 0x01, 0x0B});
    put(14, {0x00, 0x01, 0x01, 0x05});
    put(15, {0x00, 0x01, 0x02, 0x05});
}

}  // namespace brevak
