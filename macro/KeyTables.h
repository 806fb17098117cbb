// The three fixed key tables: virtual-key code to display name, display name to key code, key
// code to display name; plus the macro manager's own name-to-code table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace brevak {

// Key codes of the three mouse buttons (keyboard keys use their HID usage on page 0x07).
inline constexpr uint8_t kKeyCodeLeftButton = 0xF0;
inline constexpr uint8_t kKeyCodeRightButton = 0xF1;
inline constexpr uint8_t kKeyCodeMiddleButton = 0xF2;

// Virtual-key codes the key hooks see.
inline constexpr uint32_t kVkEnter = 0x0D;
inline constexpr uint32_t kVkNumEnter = 0x6C;

struct VirtualKeyName {
    uint32_t virtualKey;
    std::string_view name;
};

struct KeyCodeName {
    uint8_t keyCode;
    std::string_view name;
};

// Display name of a virtual-key code; empty for a code that is not in the table. Names are
// static strings.
std::string_view GetKeyStr(uint32_t virtualKey);
// Key code of a display name (exact, case-sensitive match); 0x00 for an unknown name.
uint8_t GetKeyCode(std::string_view name);
// Display name of a key code, the inverse of GetKeyCode; empty for an unknown code.
std::string_view GetKeyCodeName(uint8_t keyCode);
// The macro manager's table: GetKeyCode without "Application", plus "Left GUI" (0xE3) and
// "App" (0x65). Only the manager's encoding uses it.
uint8_t GetManagerKeyCode(std::string_view name);

// The key hooks' rule: Enter with the extended flag is the keypad's Enter, 0x6C.
uint32_t HookVirtualKey(uint32_t virtualKey, bool extended);

// The whole tables, in ascending code order (112 and 108 entries).
std::span<const VirtualKeyName> VirtualKeyNames();
std::span<const KeyCodeName> KeyCodeNames();

}  // namespace brevak
