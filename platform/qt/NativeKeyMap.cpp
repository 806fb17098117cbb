/*
 * Translates Qt key events on X11 into Windows virtual-key codes with their extended flag.
 * MapKeyEvent() unpacks the event and MapNativeKey() tries three sources in turn: the keysym,
 * which tells most about the key, then Qt's key code, then the physical position. The first source
 * that knows the key wins, and a key unknown to all three still goes on under kNoVirtualKey. The
 * lookups keep no state between events, so press and release are each mapped on their own.
 */
#include "platform/qt/NativeKeyMap.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <QKeyEvent>
#include <unordered_map>

namespace brevak {
namespace {

// What the three lookups return; MapNativeKey() adds the press or release state to it.
struct Vk {
    uint32_t code;
    // Tells apart keys that share a code: Return and keypad Enter are both 0x0D, and only Enter
    // has this set.
    bool extended;
};

// Stands for a key that no lookup knows, so that it is still reported instead of dropped.
constexpr uint32_t kNoVirtualKey = 0xFF;

// Keysyms whose virtual key does not follow from a range.
const std::unordered_map<quint32, Vk>& KeysymTable()
{
    // Built on the first call and shared afterwards. Several keysyms may lead to one code, as
    // semicolon, colon and both cases of u-umlaut do to 0xBA, so the table cannot be read
    // backwards to find the character typed. Digits, letters, keypad digits and F-keys are missing
    // here because FromKeysym() computes them before it looks.
    static const std::unordered_map<quint32, Vk> table{
        {XK_BackSpace, {0x08, false}},
        {XK_Tab, {0x09, false}},
        {XK_ISO_Left_Tab, {0x09, false}},  // Shift+Tab
        {XK_Clear, {0x0C, false}},
        {XK_Return, {0x0D, false}},
        {XK_KP_Enter, {0x0D, true}},
        {XK_Pause, {0x13, false}},
        {XK_Break, {0x03, true}},  // Ctrl+Pause
        {XK_Cancel, {0x03, false}},
        {XK_Caps_Lock, {0x14, false}},
        {XK_Shift_Lock, {0x14, false}},
        {XK_Escape, {0x1B, false}},
        {XK_space, {0x20, false}},
        {XK_Prior, {0x21, true}},
        {XK_Next, {0x22, true}},
        {XK_End, {0x23, true}},
        {XK_Home, {0x24, true}},
        {XK_Left, {0x25, true}},
        {XK_Up, {0x26, true}},
        {XK_Right, {0x27, true}},
        {XK_Down, {0x28, true}},
        {XK_Select, {0x29, false}},
        {XK_Execute, {0x2B, false}},
        {XK_Print, {0x2C, true}},
        {XK_Sys_Req, {0x2C, false}},  // Alt+Print
        {XK_Insert, {0x2D, true}},
        {XK_Delete, {0x2E, true}},
        {XK_Help, {0x2F, false}},
        {XK_Super_L, {0x5B, true}},
        {XK_Super_R, {0x5C, true}},
        {XK_Menu, {0x5D, true}},
        // Keypad: with NumLock off the keys still name their digits.
        {XK_KP_Insert, {0x60, false}},
        {XK_KP_End, {0x61, false}},
        {XK_KP_Down, {0x62, false}},
        {XK_KP_Next, {0x63, false}},
        {XK_KP_Left, {0x64, false}},
        {XK_KP_Begin, {0x65, false}},
        {XK_KP_Right, {0x66, false}},
        {XK_KP_Home, {0x67, false}},
        {XK_KP_Up, {0x68, false}},
        {XK_KP_Prior, {0x69, false}},
        {XK_KP_Multiply, {0x6A, false}},
        {XK_KP_Add, {0x6B, false}},
        {XK_KP_Separator, {0x6E, false}},  // the decimal key of comma layouts
        {XK_KP_Subtract, {0x6D, false}},
        {XK_KP_Decimal, {0x6E, false}},
        {XK_KP_Delete, {0x6E, false}},
        {XK_KP_Divide, {0x6F, true}},
        {XK_KP_Tab, {0x09, false}},
        {XK_KP_Space, {0x20, false}},
        {XK_Num_Lock, {0x90, true}},
        {XK_Scroll_Lock, {0x91, false}},
        {XK_Shift_L, {0xA0, false}},
        {XK_Shift_R, {0xA1, false}},
        {XK_Control_L, {0xA2, false}},
        {XK_Control_R, {0xA3, true}},
        {XK_Alt_L, {0xA4, false}},
        {XK_Meta_L, {0xA4, false}},  // Alt under some layouts' Shift
        {XK_Alt_R, {0xA5, true}},
        {XK_Meta_R, {0xA5, true}},
        {XK_ISO_Level3_Shift, {0xA5, true}},  // AltGr
        // Unshifted punctuation of a US keyboard.
        {XK_semicolon, {0xBA, false}},
        {XK_equal, {0xBB, false}},
        {XK_comma, {0xBC, false}},
        {XK_minus, {0xBD, false}},
        {XK_period, {0xBE, false}},
        {XK_slash, {0xBF, false}},
        {XK_grave, {0xC0, false}},
        {XK_bracketleft, {0xDB, false}},
        {XK_backslash, {0xDC, false}},
        {XK_bracketright, {0xDD, false}},
        {XK_apostrophe, {0xDE, false}},
        // Shifted symbols fold onto the key that carries them on a US keyboard.
        {XK_exclam, {0x31, false}},
        {XK_at, {0x32, false}},
        {XK_numbersign, {0x33, false}},
        {XK_dollar, {0x34, false}},
        {XK_percent, {0x35, false}},
        {XK_asciicircum, {0x36, false}},
        {XK_ampersand, {0x37, false}},
        {XK_asterisk, {0x38, false}},
        {XK_parenleft, {0x39, false}},
        {XK_parenright, {0x30, false}},
        {XK_colon, {0xBA, false}},
        {XK_plus, {0xBB, false}},
        {XK_less, {0xBC, false}},
        {XK_underscore, {0xBD, false}},
        {XK_greater, {0xBE, false}},
        {XK_question, {0xBF, false}},
        {XK_asciitilde, {0xC0, false}},
        {XK_braceleft, {0xDB, false}},
        {XK_bar, {0xDC, false}},
        {XK_braceright, {0xDD, false}},
        {XK_quotedbl, {0xDE, false}},
        // German letters sit on the keys of the US punctuation they replace.
        {XK_udiaeresis, {0xBA, false}},
        {XK_Udiaeresis, {0xBA, false}},
        {XK_odiaeresis, {0xC0, false}},
        {XK_Odiaeresis, {0xC0, false}},
        {XK_adiaeresis, {0xDE, false}},
        {XK_Adiaeresis, {0xDE, false}},
        {XK_ssharp, {0xDB, false}},
        {XK_dead_circumflex, {0xDC, false}},
        {XK_dead_acute, {0xDD, false}},
        {XK_dead_grave, {0xDD, false}},
        // Multimedia keys: they have virtual keys, but no names, so they are counted, not
        // recorded.
        {XF86XK_AudioMute, {0xAD, true}},
        {XF86XK_AudioLowerVolume, {0xAE, true}},
        {XF86XK_AudioRaiseVolume, {0xAF, true}},
        {XF86XK_AudioNext, {0xB0, true}},
        {XF86XK_AudioPrev, {0xB1, true}},
        {XF86XK_AudioStop, {0xB2, true}},
        {XF86XK_AudioPlay, {0xB3, true}},
        {XF86XK_AudioPause, {0xB3, true}},
        {XF86XK_Mail, {0xB4, true}},
        {XF86XK_Back, {0xA6, true}},
        {XF86XK_Forward, {0xA7, true}},
        {XF86XK_Refresh, {0xA8, true}},
        {XF86XK_Search, {0xAA, true}},
        {XF86XK_Favorites, {0xAB, true}},
        {XF86XK_HomePage, {0xAC, true}},
        {XF86XK_Calculator, {0xB7, true}},
        {XF86XK_Sleep, {0x5F, true}},
    };
    return table;
}

// Ranges are computed first and the rest is looked up. An empty result is no error: it sends
// MapNativeKey() on to its next source.
std::optional<Vk> FromKeysym(quint32 keysym)
{
    // Digit keysyms equal their ASCII codes, which are also the virtual keys: XK_7 is 0x37 in
    // both.
    if (keysym >= XK_0 && keysym <= XK_9)
        return Vk{keysym, false};
    if (keysym >= XK_A && keysym <= XK_Z)
        return Vk{keysym, false};
    // Lower case folds onto the upper-case code, so Shift and Caps Lock do not change the key:
    // XK_c is 0x63, less 0x61 plus 0x41 gives 0x43, the code of C.
    if (keysym >= XK_a && keysym <= XK_z)
        return Vk{keysym - XK_a + 0x41, false};
    // Keypad 7 gives 0x67, the same code the table has for XK_KP_Home, so the key keeps its code
    // whatever NumLock says.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return Vk{keysym - XK_KP_0 + 0x60, false};
    // The F-keys are consecutive on both sides: F5 is 4 past F1 and gives 0x74, F24 gives 0x87.
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return Vk{keysym - XK_F1 + 0x70, false};
    const auto it = KeysymTable().find(keysym);
    if (it != KeysymTable().end())
        return it->second;
    return std::nullopt;
}

// Used when the keysym is missing or unknown. Qt's codes say less: they do not tell left from
// right for Shift, Control and Alt, and they mark keypad keys only by a modifier.
std::optional<Vk> FromQtKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Must come before the general switch, because Qt uses the same codes for both blocks.
    // Key_Home is 0x67 from the keypad but 0x24, extended, from the navigation keys.
    if (modifiers & Qt::KeypadModifier) {
        // Keypad 5 gives 0x65 here; without the modifier Key_5 would fall through to the Latin-1
        // step below and give 0x35.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return Vk{static_cast<uint32_t>(key - Qt::Key_0) + 0x60, false};
        // Navigation codes from the keypad are turned back into the digits on those keys, as the
        // keysym table does for NumLock off.
        switch (key) {
            case Qt::Key_Insert:
                return Vk{0x60, false};
            case Qt::Key_End:
                return Vk{0x61, false};
            case Qt::Key_Down:
                return Vk{0x62, false};
            case Qt::Key_PageDown:
                return Vk{0x63, false};
            case Qt::Key_Left:
                return Vk{0x64, false};
            // The middle key, which has no direction of its own; it gets the code of keypad 5,
            // like XK_KP_Begin.
            case Qt::Key_Clear:
                return Vk{0x65, false};
            case Qt::Key_Right:
                return Vk{0x66, false};
            case Qt::Key_Home:
                return Vk{0x67, false};
            case Qt::Key_Up:
                return Vk{0x68, false};
            case Qt::Key_PageUp:
                return Vk{0x69, false};
            case Qt::Key_Asterisk:
                return Vk{0x6A, false};
            case Qt::Key_Plus:
                return Vk{0x6B, false};
            case Qt::Key_Minus:
                return Vk{0x6D, false};
            // Period, comma and Delete are one physical key, seen under different layouts and
            // NumLock states.
            case Qt::Key_Period:
            case Qt::Key_Comma:
            case Qt::Key_Delete:
                return Vk{0x6E, false};
            case Qt::Key_Slash:
                return Vk{0x6F, true};
            // With the keypad modifier even Key_Return means the keypad's Enter, hence the
            // extended flag.
            case Qt::Key_Enter:
            case Qt::Key_Return:
                return Vk{0x0D, true};
            // Other keys with the modifier go on to the general mapping below.
            default:
                break;
        }
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return Vk{static_cast<uint32_t>(key - Qt::Key_F1) + 0x70, false};
    switch (key) {
        case Qt::Key_Escape:
            return Vk{0x1B, false};
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; it is still the Tab key.
        case Qt::Key_Backtab:
            return Vk{0x09, false};
        case Qt::Key_Backspace:
            return Vk{0x08, false};
        case Qt::Key_Return:
            return Vk{0x0D, false};
        case Qt::Key_Enter:
            return Vk{0x0D, true};
        case Qt::Key_Insert:
            return Vk{0x2D, true};
        case Qt::Key_Delete:
            return Vk{0x2E, true};
        case Qt::Key_Pause:
            return Vk{0x13, false};
        case Qt::Key_Print:
            return Vk{0x2C, true};
        case Qt::Key_SysReq:
            return Vk{0x2C, false};
        case Qt::Key_Clear:
            return Vk{0x0C, false};
        case Qt::Key_Home:
            return Vk{0x24, true};
        case Qt::Key_End:
            return Vk{0x23, true};
        case Qt::Key_Left:
            return Vk{0x25, true};
        case Qt::Key_Up:
            return Vk{0x26, true};
        case Qt::Key_Right:
            return Vk{0x27, true};
        case Qt::Key_Down:
            return Vk{0x28, true};
        case Qt::Key_PageUp:
            return Vk{0x21, true};
        case Qt::Key_PageDown:
            return Vk{0x22, true};
        // Shift, Control and Alt get their left-hand codes since the side is not known here. The
        // keysym path does tell the sides apart, one reason it is asked first.
        case Qt::Key_Shift:
            return Vk{0xA0, false};
        case Qt::Key_Control:
            return Vk{0xA2, false};
        case Qt::Key_Alt:
            return Vk{0xA4, false};
        case Qt::Key_AltGr:
            return Vk{0xA5, true};
        // Qt's Meta on X11 is the Super key, so it maps to 0x5B, whereas the keysyms XK_Meta_L and
        // XK_Meta_R count as Alt in the table.
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
            return Vk{0x5B, true};
        case Qt::Key_Super_R:
            return Vk{0x5C, true};
        case Qt::Key_Menu:
            return Vk{0x5D, true};
        case Qt::Key_CapsLock:
            return Vk{0x14, false};
        case Qt::Key_NumLock:
            return Vk{0x90, true};
        case Qt::Key_ScrollLock:
            return Vk{0x91, false};
        case Qt::Key_Help:
            return Vk{0x2F, false};
        case Qt::Key_Select:
            return Vk{0x29, false};
        case Qt::Key_Execute:
            return Vk{0x2B, false};
        case Qt::Key_Cancel:
            return Vk{0x03, false};
        default:
            break;
    }
    // Qt's codes for Latin-1 are the upper-case characters, which are also their keysyms.
    if (key >= 0x20 && key <= 0xFF)
        return FromKeysym(static_cast<quint32>(key));
    // Codes above 0xFF, such as Cyrillic letters, have no entry and are left to the key's
    // position.
    return std::nullopt;
}

// The key's position (X keycode = evdev code + 8), for layouts whose keysyms say nothing we
// know, such as Cyrillic letters: the key is named as on a US keyboard.
std::optional<Vk> FromScanCode(quint32 scanCode)
{
    // Indexed by evdev code, four rows of the main block. Zero marks a position this table does
    // not name, such as Backspace or Tab. X keycode 24 gives index 16 and so 'Q', whatever letter
    // the layout puts there.
    static constexpr uint8_t kByEvdev[] = {
        0, 0,    '1', '2', '3', '4', '5', '6', '7', '8',  '9',  '0',  0xBD, 0xBB,
        0, 0,    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I',  'O',  'P',  0xDB, 0xDD,
        0, 0,    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K',  'L',  0xBA, 0xDE, 0xC0,
        0, 0xDC, 'Z', 'X', 'C', 'V', 'B', 'N', 'M', 0xBC, 0xBE, 0xBF,
    };
    // Only keycodes 8 to 61 can match. A scan code of 0, from an event that carries none, is
    // refused by the first test, before the unsigned subtraction could wrap.
    if (scanCode < 8 || scanCode - 8 >= sizeof kByEvdev || kByEvdev[scanCode - 8] == 0)
        return std::nullopt;
    // None of the keys in the table is an extended one.
    return Vk{kByEvdev[scanCode - 8], false};
}

}  // namespace

// Returns nothing only for the release half of an auto-repeat; any other event gives a key. The
// order of the lookups matters: on a German layout the keysym names the key by its letter, while
// the position would call Z a Y.
std::optional<NativeKey> MapNativeKey(quint32 keysym, int qtKey, Qt::KeyboardModifiers modifiers,
                                      quint32 scanCode, bool autoRepeat, bool released)
{
    // Held keys may arrive as release+press pairs; only the presses go on, and the recorder
    // filters those as repeats.
    if (autoRepeat && released)
        return std::nullopt;
    std::optional<Vk> vk;
    // A keysym of 0 means the platform supplied none.
    if (keysym != 0)
        vk = FromKeysym(keysym);
    // Runs also when a keysym was present but unknown, not just when it was missing.
    if (!vk && qtKey != 0 && qtKey != Qt::Key_unknown)
        vk = FromQtKey(qtKey, modifiers);
    // Last of the three because it assumes a US layout.
    if (!vk)
        vk = FromScanCode(scanCode);
    // Press and release of an unknown key both get this code, so they still pair up, but two
    // different unknown keys look alike.
    if (!vk)
        vk = Vk{kNoVirtualKey, false};
    return NativeKey{vk->code, vk->extended, released};
}

// On X11 Qt's native virtual key is the keysym and the native scan code is the X keycode, which is
// what the lookups expect.
std::optional<NativeKey> MapKeyEvent(const QKeyEvent& event)
{
    // An event of any type other than KeyRelease is taken as a press, so callers should pass only
    // key events.
    return MapNativeKey(event.nativeVirtualKey(), event.key(), event.modifiers(),
                        event.nativeScanCode(), event.isAutoRepeat(),
                        event.type() == QEvent::KeyRelease);
}

}  // namespace brevak
