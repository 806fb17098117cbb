// The texts of a macro's items: "<key name>   Dn", "<key name>   Up" and "<n> ms".
#pragma once

#include <string>
#include <string_view>

namespace brevak {

inline constexpr std::string_view kPressSuffix = "   Dn";
inline constexpr std::string_view kReleaseSuffix = "   Up";
inline constexpr std::string_view kDelaySuffix = " ms";
inline constexpr int kMaxDelayMs = 65535;
inline constexpr int kDefaultDelayMs = 50;  // between two events with no delay item
inline constexpr int kMinDelayMs = 10;      // the encoding raises shorter delays to this

enum class ItemKind { Press, Release, Other };

std::string PressItem(std::string_view keyName);
std::string ReleaseItem(std::string_view keyName);
// "<ms> ms" with ms clamped to 0..65535.
std::string DelayItem(long long ms);

// A press contains "   Dn", a release "   Up" (tested in that order); anything else is a delay
// or unusable text, which the encoding skips.
ItemKind ClassifyItem(std::string_view item);
// The key name of an event item: the item with every copy of its suffix removed.
std::string ItemKeyName(std::string_view item);
// The editor's test for a delay item: the text contains " ms".
bool IsDelayItem(std::string_view item);
// The delay an encoded event takes from the item before it: the number of a text containing
// "ms" (with " ms" removed), else 50; then raised to at least 10 and clamped to 65535.
int EventDelayMs(const std::string* previousItem);

}  // namespace brevak
