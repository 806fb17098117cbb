/*
 * Applies a finished in-place edit to its list. A delay is rewritten in its standard form, while a
 * name is first checked against the other items and, if refused, leaves the list untouched.
 */
#include "macro/ListEditRules.h"

#include <algorithm>

#include "macro/MacroFile.h"
#include "macro/MacroItem.h"
#include "platform/ini/PrivateProfile.h"

namespace brevak {
namespace {

bool NameTaken(const std::vector<std::string>& items, std::size_t index, std::string_view text,
               bool (*same)(std::string_view, std::string_view))
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Skipping the edited item lets a name be confirmed unchanged, or a macro name be changed
        // only in case.
        if (i != index && same(items[i], text))
            return true;
    }
    return false;
}

bool Exactly(std::string_view a, std::string_view b)
{
    return a == b;
}

}  // namespace

ListEditResult EndListEdit(ListEditKind kind, std::vector<std::string>& items, int index,
                           std::string_view text, bool commit)
{
    if (!commit || index < 0 || static_cast<std::size_t>(index) >= items.size())
        return {};
    const auto at = static_cast<std::size_t>(index);
    switch (kind) {
        case ListEditKind::Delay:
            // There is no refusal here: "250abc" is stored as "250 ms".
            items[at] = DelayItem(ParseLeadingInt(text));
            return {ListEditOutcome::Replaced, index};
        case ListEditKind::ProfileName:
            if (text.empty() || NameTaken(items, at, text, Exactly))
                return {ListEditOutcome::Refused, index};
            items[at] = std::string(text);
            return {ListEditOutcome::Replaced, index};
        case ListEditKind::MacroName:
            // With "Jump" elsewhere in the list, "JUMP" is refused here, whereas a profile name
            // would pass.
            if (!IsStorableMacroName(text) || NameTaken(items, at, text, SameMacroName))
                return {ListEditOutcome::Refused, index};
            items[at] = std::string(text);
            return {ListEditOutcome::Replaced, index};
    }
    return {};
}

}  // namespace brevak
