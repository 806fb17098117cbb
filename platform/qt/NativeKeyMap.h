// Qt key events to the virtual-key codes and flags that the recorder and the key capture work on.
#pragma once

#include <Qt>
#include <QtGlobal>
#include <cstdint>
#include <optional>

class QKeyEvent;

namespace brevak {

struct NativeKey {
    uint32_t virtualKey = 0;  // 0xFF for a key with no virtual-key code
    bool extended = false;    // the keys a PC keyboard sends with the E0 prefix
    bool released = false;
};

// Maps a key press or release. The keysym (nativeVirtualKey) decides, with left and right
// modifiers apart and shifted symbols folded onto their key ("!" is the "1" key); keypad keys
// name their digits with NumLock off too; the keypad's Enter is Enter with the extended flag.
// Without a usable keysym, Qt's key code and then the key's position (nativeScanCode) decide.
// Auto-repeat releases are dropped (nullopt); auto-repeat presses stay presses, for the
// recorder's repeat filter.
std::optional<NativeKey> MapKeyEvent(const QKeyEvent& event);

// The same from the event's parts.
std::optional<NativeKey> MapNativeKey(quint32 keysym, int qtKey, Qt::KeyboardModifiers modifiers,
                                      quint32 scanCode, bool autoRepeat, bool released);

}  // namespace brevak
