/*
 * Translates between virtual-key codes, display names and key codes using two constant tables. The
 * display name is the link between them: virtual key 0x41 gives "A" in the first table, and "A"
 * gives key code 0x04 in the second. A spelling changed in one table only therefore breaks that
 * chain for its key. Lookups by code are binary searches that rely on the row order, while lookups
 * by name scan the second table.
 */
#include "macro/KeyTables.h"

#include <algorithm>
#include <array>

namespace brevak {
namespace {

// Sorted by code for binary search. The mouse-button names sit one above their key codes
// (0xF1..0xF3); no keyboard produces them.
constexpr std::array<VirtualKeyName, 112> kVirtualKeyNames{{
    {0x08, "Backspace"},
    {0x09, "Tab"},
    {0x0D, "Enter"},
    {0x13, "Pause"},
    {0x14, "Caps Lock"},
    {0x1B, "Esc"},
    {0x20, "Space"},
    {0x21, "Page Up"},
    {0x22, "Page Down"},
    {0x23, "End"},
    {0x24, "Home"},
    {0x25, "Left"},
    {0x26, "Up"},
    {0x27, "Right"},
    {0x28, "Down"},
    {0x29, "Select"},
    {0x2B, "Execute"},
    {0x2C, "Prnt Scrn"},
    {0x2D, "Insert"},
    {0x2E, "Delete"},
    {0x2F, "Help"},
    {0x30, "0"},
    {0x31, "1"},
    {0x32, "2"},
    {0x33, "3"},
    {0x34, "4"},
    {0x35, "5"},
    {0x36, "6"},
    {0x37, "7"},
    {0x38, "8"},
    {0x39, "9"},
    {0x41, "A"},
    {0x42, "B"},
    {0x43, "C"},
    {0x44, "D"},
    {0x45, "E"},
    {0x46, "F"},
    {0x47, "G"},
    {0x48, "H"},
    {0x49, "I"},
    {0x4A, "J"},
    {0x4B, "K"},
    {0x4C, "L"},
    {0x4D, "M"},
    {0x4E, "N"},
    {0x4F, "O"},
    {0x50, "P"},
    {0x51, "Q"},
    {0x52, "R"},
    {0x53, "S"},
    {0x54, "T"},
    {0x55, "U"},
    {0x56, "V"},
    {0x57, "W"},
    {0x58, "X"},
    {0x59, "Y"},
    {0x5A, "Z"},
    {0x5B, "Left Windows"},
    {0x5C, "Right Windows"},
    {0x5D, "App"},
    {0x60, "Num 0"},
    {0x61, "Num 1"},
    {0x62, "Num 2"},
    {0x63, "Num 3"},
    {0x64, "Num 4"},
    {0x65, "Num 5"},
    {0x66, "Num 6"},
    {0x67, "Num 7"},
    {0x68, "Num 8"},
    {0x69, "Num 9"},
    {0x6A, "Num *"},
    {0x6B, "Num +"},
    {0x6C, "Num Enter"},
    {0x6D, "Num -"},
    {0x6E, "Num Del"},
    {0x6F, "Num /"},
    {0x70, "F1"},
    {0x71, "F2"},
    {0x72, "F3"},
    {0x73, "F4"},
    {0x74, "F5"},
    {0x75, "F6"},
    {0x76, "F7"},
    {0x77, "F8"},
    {0x78, "F9"},
    {0x79, "F10"},
    {0x7A, "F11"},
    {0x7B, "F12"},
    {0x90, "Num Lock"},
    {0x91, "Scroll Lock"},
    {0xA0, "Shift"},
    {0xA1, "Right Shift"},
    {0xA2, "Ctrl"},
    {0xA3, "Right Ctrl"},
    {0xA4, "Alt"},
    {0xA5, "Right Alt"},
    {0xBA, ";"},
    {0xBB, "="},
    {0xBC, ","},
    {0xBD, "-"},
    {0xBE, "."},
    {0xBF, "/"},
    {0xC0, "`"},
    {0xDB, "["},
    {0xDC, "\\"},
    {0xDD, "]"},
    {0xDE, "'"},
    {0xF1, "L-Button"},
    {0xF2, "R-Button"},
    {0xF3, "M-Button"},
    {0xF4, "Button 4"},
    {0xF5, "Button 5"},
}};

// Sorted by code. Keyboard keys carry their HID usage; "Eurpo(Note 2)" is Non-US # and ~.
constexpr std::array<KeyCodeName, 108> kKeyCodeNames{{
    {0x04, "A"},
    {0x05, "B"},
    {0x06, "C"},
    {0x07, "D"},
    {0x08, "E"},
    {0x09, "F"},
    {0x0A, "G"},
    {0x0B, "H"},
    {0x0C, "I"},
    {0x0D, "J"},
    {0x0E, "K"},
    {0x0F, "L"},
    {0x10, "M"},
    {0x11, "N"},
    {0x12, "O"},
    {0x13, "P"},
    {0x14, "Q"},
    {0x15, "R"},
    {0x16, "S"},
    {0x17, "T"},
    {0x18, "U"},
    {0x19, "V"},
    {0x1A, "W"},
    {0x1B, "X"},
    {0x1C, "Y"},
    {0x1D, "Z"},
    {0x1E, "1"},
    {0x1F, "2"},
    {0x20, "3"},
    {0x21, "4"},
    {0x22, "5"},
    {0x23, "6"},
    {0x24, "7"},
    {0x25, "8"},
    {0x26, "9"},
    {0x27, "0"},
    {0x28, "Enter"},
    {0x29, "Esc"},
    {0x2A, "Backspace"},
    {0x2B, "Tab"},
    {0x2C, "Space"},
    {0x2D, "-"},
    {0x2E, "="},
    {0x2F, "["},
    {0x30, "]"},
    {0x31, "\\"},
    {0x32, "Eurpo(Note 2)"},
    {0x33, ";"},
    {0x34, "'"},
    {0x35, "`"},
    {0x36, ","},
    {0x37, "."},
    {0x38, "/"},
    {0x39, "Caps Lock"},
    {0x3A, "F1"},
    {0x3B, "F2"},
    {0x3C, "F3"},
    {0x3D, "F4"},
    {0x3E, "F5"},
    {0x3F, "F6"},
    {0x40, "F7"},
    {0x41, "F8"},
    {0x42, "F9"},
    {0x43, "F10"},
    {0x44, "F11"},
    {0x45, "F12"},
    {0x46, "Prnt Scrn"},
    {0x47, "Scroll Lock"},
    {0x48, "Pause"},
    {0x49, "Insert"},
    {0x4A, "Home"},
    {0x4B, "Page Up"},
    {0x4C, "Delete"},
    {0x4D, "End"},
    {0x4E, "Page Down"},
    {0x4F, "Right"},
    {0x50, "Left"},
    {0x51, "Down"},
    {0x52, "Up"},
    {0x53, "Num Lock"},
    {0x54, "Num /"},
    {0x55, "Num *"},
    {0x56, "Num -"},
    {0x57, "Num +"},
    {0x58, "Num Enter"},
    {0x59, "Num 1"},
    {0x5A, "Num 2"},
    {0x5B, "Num 3"},
    {0x5C, "Num 4"},
    {0x5D, "Num 5"},
    {0x5E, "Num 6"},
    {0x5F, "Num 7"},
    {0x60, "Num 8"},
    {0x61, "Num 9"},
    {0x62, "Num 0"},
    {0x63, "Num Del"},
    {0x65, "Application"},
    {0xE0, "Ctrl"},
    {0xE1, "Shift"},
    {0xE2, "Alt"},
    {0xE3, "Left Windows"},
    {0xE4, "Right Ctrl"},
    {0xE5, "Right Shift"},
    {0xE6, "Right Alt"},
    {0xE7, "Right Windows"},
    {0xF0, "L-Button"},
    {0xF1, "R-Button"},
    {0xF2, "M-Button"},
}};

// std::lower_bound needs ascending codes, so a misplaced row stops the build instead of making
// lookups miss. Equal neighbours still pass this check; with a duplicate code, the search would
// find the first of the two rows.
static_assert(std::is_sorted(kVirtualKeyNames.begin(), kVirtualKeyNames.end(),
                             [](const auto& a, const auto& b) {
                                 return a.virtualKey < b.virtualKey;
                             }));
// A dropped row is caught too: the array size is fixed, so the unfilled last element would have
// code 0 after 0xF2 and fail the order.
static_assert(std::is_sorted(kKeyCodeNames.begin(), kKeyCodeNames.end(),
                             [](const auto& a, const auto& b) { return a.keyCode < b.keyCode; }));

// Name lookups are linear: 108 short strings, called once per item or key event.
uint8_t CodeOfName(std::string_view name)
{
    // No name occurs twice in the table, so the first match is the only one.
    for (const KeyCodeName& e : kKeyCodeNames) {
        if (e.name == name)
            return e.keyCode;
    }
    // Zero can mean "not found" because the lowest code in the table is 0x04.
    return 0x00;
}

}  // namespace

std::string_view GetKeyStr(uint32_t virtualKey)
{
    const auto it =
        std::lower_bound(kVirtualKeyNames.begin(), kVirtualKeyNames.end(), virtualKey,
                         [](const VirtualKeyName& e, uint32_t vk) { return e.virtualKey < vk; });
    // lower_bound returns the first row that is not below the code, which need not be a match:
    // 0x5E lands on the row of 0x60, "Num 0", and the equality test rejects it. A code above 0xF5
    // gives end(), so that test has to come first.
    return it != kVirtualKeyNames.end() && it->virtualKey == virtualKey ? it->name
                                                                        : std::string_view{};
}

// Not every name from GetKeyStr has a code here: "Select", "Execute", "Help", "App", "Button 4"
// and "Button 5" give 0x00.
uint8_t GetKeyCode(std::string_view name)
{
    return CodeOfName(name);
}

std::string_view GetKeyCodeName(uint8_t keyCode)
{
    // The same search as in GetKeyStr, with the same two checks afterwards. The gap at 0x64, for
    // instance, lands on the row of 0x65 and yields an empty name, as does the 0x00 that a failed
    // name lookup returns.
    const auto it =
        std::lower_bound(kKeyCodeNames.begin(), kKeyCodeNames.end(), keyCode,
                         [](const KeyCodeName& e, uint8_t code) { return e.keyCode < code; });
    return it != kKeyCodeNames.end() && it->keyCode == keyCode ? it->name : std::string_view{};
}

// The exceptions must be tested before the shared lookup, which handles every other name exactly
// as GetKeyCode does.
uint8_t GetManagerKeyCode(std::string_view name)
{
    // The shared table does hold this name, so without the early return the answer would be 0x65.
    if (name == "Application")
        return 0x00;
    // The shared table lists 0xE3 as "Left Windows", and that name still reaches the same code
    // through the fallback.
    if (name == "Left GUI")
        return 0xE3;
    // "App" is what GetKeyStr returns for virtual key 0x5D. GetKeyCode gives 0x00 for it, so the
    // two encodings differ for this key.
    if (name == "App")
        return 0x65;
    return CodeOfName(name);
}

// Apply this before GetKeyStr, since the two Enter keys share 0x0D and differ only in the flag.
// Extended Enter becomes 0x6C, named "Num Enter", which leads to key code 0x58 instead of 0x28.
// For other codes the flag changes nothing.
uint32_t HookVirtualKey(uint32_t virtualKey, bool extended)
{
    return virtualKey == kVkEnter && extended ? kVkNumEnter : virtualKey;
}

// The span refers to static storage, so it and the names in it stay valid for the whole run.
std::span<const VirtualKeyName> VirtualKeyNames()
{
    return kVirtualKeyNames;
}

std::span<const KeyCodeName> KeyCodeNames()
{
    return kKeyCodeNames;
}

}  // namespace brevak
