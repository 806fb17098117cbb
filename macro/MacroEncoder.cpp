/*
 * Encodes macro item lists as fixed-size byte slots: a two-byte loop count, a marker, the first
 * key's code, then four bytes per further event. Both the settings record and the manager's
 * buffers are filled through the same encoder, but with different markers and key-name tables.
 * Later steps can patch a buffer's loop count and copy the buffers into a record.
 */
#include "macro/MacroEncoder.h"

#include <algorithm>
#include <functional>

#include "macro/KeyTables.h"
#include "macro/MacroItem.h"

namespace brevak {
namespace {

void PutBigEndian(std::span<uint8_t> out, std::size_t at, int value)
{
    // Each byte is checked separately, so a value that straddles the end of the slot is cut off
    // rather than written past it.
    if (at < out.size())
        out[at] = static_cast<uint8_t>((value >> 8) & 0xFF);
    if (at + 1 < out.size())
        out[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

void EncodeListed(MacroFile& file, const std::vector<std::string>& names, uint8_t marker,
                  KeyCodeLookup keyCode, const std::function<std::span<uint8_t>(std::size_t)>& slot)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        const MacroSection macro = file.ReadMacro(names[i]);
        EncodeMacro(macro.items, LoopCountOf(macro.loopText), marker, keyCode, slot(i));
    }
}

}  // namespace

void EncodeMacro(const std::vector<std::string>& items, int loopCount, uint8_t marker,
                 KeyCodeLookup keyCode, std::span<uint8_t> out)
{
    // Clearing first means a list without a press leaves an all-zero slot, and a short macro
    // leaves no bytes of an older one.
    std::fill(out.begin(), out.end(), 0);
    if (out.size() < 4)
        return;
    // A list that starts with a release or a delay (possible after deleting items, or when a
    // key was held as recording began) is encoded from its first press.
    const auto first = std::find_if(items.begin(), items.end(), [](const std::string& item) {
        return ClassifyItem(item) == ItemKind::Press;
    });
    if (first == items.end())
        return;
    PutBigEndian(out, 0, std::clamp(loopCount, 1, kMaxLoopCount));
    out[2] = marker;
    out[3] = keyCode(ItemKeyName(*first));
    // p is the last byte written. With GetKeyCode, pressing "A", waiting 50 ms and releasing it
    // puts 04 at byte 3, the release event at 4, 04 at 5 and the delay 00 32 at 6 and 7.
    std::size_t p = 3;
    for (auto it = first + 1; it != items.end() && p + 1 < out.size(); ++it) {
        const ItemKind kind = ClassifyItem(*it);
        if (kind == ItemKind::Other)
            continue;
        out[p + 1] = kind == ItemKind::Press ? kEventPress : kEventRelease;
        if (p + 2 < out.size())
            out[p + 2] = keyCode(ItemKeyName(*it));
        // The delay comes from the item directly before the event. Since the loop starts after the
        // first press, it - 1 is always valid.
        PutBigEndian(out, p + 3, EventDelayMs(&*(it - 1)));
        p += 4;
    }
}

void BuildMacroSlots(PrivateProfile& ini, const std::string& macroFilePath, SettingsRecord& record)
{
    MacroFile file(ini, macroFilePath);
    if (!file.Exists())
        return;
    const std::vector<std::string> names = file.ReadNames(kMacroSlotCount);
    EncodeListed(file, names, kSlotMarkerMain, GetKeyCode,
                 [&](std::size_t i) { return std::span<uint8_t>(record.macroSlot[i]); });
    // Slots beyond the listed names are zeroed, so macros removed from the file do not linger in
    // the record.
    for (std::size_t i = names.size(); i < kMacroSlotCount; ++i)
        std::fill(std::begin(record.macroSlot[i]), std::end(record.macroSlot[i]), 0);
}

bool MacroBuffers::Encode(MacroFile& file)
{
    if (!file.Exists())
        return false;
    for (auto& buffer : buffers_) buffer.fill(0);
    EncodeListed(file, file.ReadNames(kMacroSlotCount), kSlotMarkerManager, GetManagerKeyCode,
                 [&](std::size_t i) { return std::span<uint8_t>(buffers_[i]); });
    return true;
}

void MacroBuffers::SetLoopCount(std::size_t slot, int loopCount)
{
    if (slot < buffers_.size())
        PutBigEndian(buffers_[slot], 0, loopCount);
}

std::span<const uint8_t> MacroBuffers::Slot(std::size_t slot) const
{
    // at() throws for a slot number out of range, unlike SetLoopCount, which ignores it.
    return std::span<const uint8_t>(buffers_.at(slot)).first(kMacroSlotSize);
}

void MacroBuffers::CopyToRecord(SettingsRecord& record) const
{
    for (std::size_t i = 0; i < kMacroSlotCount; ++i)
        std::copy_n(buffers_[i].begin(), kMacroSlotSize, record.macroSlot[i]);
}

}  // namespace brevak
