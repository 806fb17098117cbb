/*
 * Builds and takes apart item texts by plain substring tests: the suffix decides what an item is,
 * and removing it leaves the key name or the number. Both directions share the suffix constants,
 * so changing one would leave items already stored in files unrecognised.
 */
#include "macro/MacroItem.h"

#include <algorithm>

#include "platform/ini/PrivateProfile.h"

namespace brevak {
namespace {

std::string RemoveAll(std::string_view text, std::string_view what)
{
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, start)) {
        out.append(text.substr(start, at - start));
        start = at + what.size();
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace

std::string PressItem(std::string_view keyName)
{
    return std::string(keyName) + std::string(kPressSuffix);
}

std::string ReleaseItem(std::string_view keyName)
{
    return std::string(keyName) + std::string(kReleaseSuffix);
}

std::string DelayItem(long long ms)
{
    return std::to_string(std::clamp<long long>(ms, 0, kMaxDelayMs)) + std::string(kDelaySuffix);
}

ItemKind ClassifyItem(std::string_view item)
{
    if (item.find(kPressSuffix) != std::string_view::npos)
        return ItemKind::Press;
    if (item.find(kReleaseSuffix) != std::string_view::npos)
        return ItemKind::Release;
    return ItemKind::Other;
}

std::string ItemKeyName(std::string_view item)
{
    // Text that is neither press nor release does not contain the release suffix, so it comes back
    // unchanged.
    return RemoveAll(item, ClassifyItem(item) == ItemKind::Press ? kPressSuffix : kReleaseSuffix);
}

bool IsDelayItem(std::string_view item)
{
    return item.find(kDelaySuffix) != std::string_view::npos;
}

int EventDelayMs(const std::string* previousItem)
{
    int ms = kDefaultDelayMs;
    // The test is for "ms" without the blank, so "120ms" counts as well as "120 ms"; "5 ms" gives
    // 5 and is raised to 10 below.
    if (previousItem && previousItem->find("ms") != std::string::npos)
        ms = ParseLeadingInt(RemoveAll(*previousItem, kDelaySuffix));
    return std::clamp(ms, kMinDelayMs, kMaxDelayMs);
}

}  // namespace brevak
