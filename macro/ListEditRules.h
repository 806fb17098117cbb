// What the in-place list editor does to its list when editing ends, by edit kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brevak {

enum class ListEditKind : uint8_t {
    ProfileName = 1,  // profile list
    Delay = 2,        // macro manager, a delay item
    MacroName = 3,    // macro manager, a macro name
};

enum class ListEditOutcome {
    Replaced,   // the item holds the new text
    Refused,    // a name rule refused the text; the item is as it was
    Unchanged,  // cancelled, an unknown kind, or an index outside the list
};

struct ListEditResult {
    ListEditOutcome outcome = ListEditOutcome::Unchanged;
    int selected = -1;  // the item to select afterwards, or -1 to leave the selection alone
};

// Applies the end of an edit of items[index]:
// - Delay: the text's leading number (none gives 0), at most 65535, followed by " ms".
// - ProfileName: refused when empty or equal (exactly) to another item.
// - MacroName: refused when it is not a storable macro name or when another item names the
//   same macro file section (compared without regard to case).
// A rename to the item's own text is accepted. The edited item is selected unless cancelled.
ListEditResult EndListEdit(ListEditKind kind, std::vector<std::string>& items, int index,
                           std::string_view text, bool commit);

}  // namespace brevak
