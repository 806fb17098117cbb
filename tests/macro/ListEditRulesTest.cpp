/*
 * Checks what happens to a list when the edit of one of its entries ends. A single table of cases
 * runs through EndListEdit, which gets the kind of list, the items, the index, the typed text and
 * whether the edit was committed. It changes the items in place and returns an outcome with the
 * entry to select. Delays are turned into a number with " ms", while names are tested against the
 * rest of their list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/ListEditRules.h"

namespace brevak {
namespace {

using Items = std::vector<std::string>;

TEST(ListEditRulesTest, EndOfEditByKind)
{
    const Items names{"Macro_1", "Fast", "Slow"};
    const Items delays{"A   Dn", "80 ms", "A   Up"};
    const struct {
        const char* name;
        ListEditKind kind;
        Items items;
        // Counted from 0, so 3 is one past the end of the three names and must change nothing.
        int index;
        // The bare text from the edit field: "120" is stored as "120 ms", "70000" is cut to "65535
        // ms".
        const char* text;
        bool commit;
        ListEditOutcome outcome;
        Items after;
        // Replaced and refused edits keep the edited entry selected; an unchanged outcome gives
        // -1.
        int selected;
    } cases[] = {
        {"delay",
         ListEditKind::Delay,
         delays,
         1,
         "120",
         true,
         ListEditOutcome::Replaced,
         {"A   Dn", "120 ms", "A   Up"},
         1},
        {"delay capped",
         ListEditKind::Delay,
         delays,
         1,
         "70000",
         true,
         ListEditOutcome::Replaced,
         {"A   Dn", "65535 ms", "A   Up"},
         1},
        {"empty delay is 0",
         ListEditKind::Delay,
         delays,
         1,
         "",
         true,
         ListEditOutcome::Replaced,
         {"A   Dn", "0 ms", "A   Up"},
         1},
        {"delay cancelled", ListEditKind::Delay, delays, 1, "5", false, ListEditOutcome::Unchanged,
         delays, -1},
        {"rename",
         ListEditKind::MacroName,
         names,
         1,
         "Quick",
         true,
         ListEditOutcome::Replaced,
         {"Macro_1", "Quick", "Slow"},
         1},
        {"rename to itself", ListEditKind::MacroName, names, 1, "Fast", true,
         ListEditOutcome::Replaced, names, 1},
        {"rename to another", ListEditKind::MacroName, names, 1, "Slow", true,
         ListEditOutcome::Refused, names, 1},
        {"rename to nothing", ListEditKind::MacroName, names, 1, "", true, ListEditOutcome::Refused,
         names, 1},
        // Names that differ in case would share one section of the macro file.
        {"macro rename differing in case", ListEditKind::MacroName, names, 1, "SLOW", true,
         ListEditOutcome::Refused, names, 1},
        {"macro rename to the list section", ListEditKind::MacroName, names, 1, "MacroName", true,
         ListEditOutcome::Refused, names, 1},
        {"profile rename differing in case",
         ListEditKind::ProfileName,
         names,
         1,
         "SLOW",
         true,
         ListEditOutcome::Replaced,
         {"Macro_1", "SLOW", "Slow"},
         1},
        {"profile rename to another", ListEditKind::ProfileName, names, 0, "Fast", true,
         ListEditOutcome::Refused, names, 0},
        {"index past the end", ListEditKind::MacroName, names, 3, "X", true,
         ListEditOutcome::Unchanged, names, -1},
        {"unknown kind", static_cast<ListEditKind>(7), names, 0, "X", true,
         ListEditOutcome::Unchanged, names, -1},
    };
    for (const auto& c : cases) {
        // EndListEdit writes into the list, so it gets a copy and the case keeps its starting
        // items. Comparing the whole list also catches changes to neighbouring entries.
        Items items = c.items;
        const ListEditResult r = EndListEdit(c.kind, items, c.index, c.text, c.commit);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.selected, c.selected) << c.name;
        EXPECT_EQ(items, c.after) << c.name;
    }
}

}  // namespace
}  // namespace brevak
