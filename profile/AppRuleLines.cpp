/*
 * Builds functions that map old profile line numbers to new ones and applies them to the
 * application rules. A profile file move selects its map, which then renumbers the rules and the
 * default line in memory. The rules file is rewritten only if the result differs from what was
 * read.
 */
#include "profile/AppRuleLines.h"

#include <algorithm>

namespace brevak {

LineMap LineMapForDelete(int deleted)
{
    // Deleting 2 maps 1, 2, 3 to 1, 0, 2.
    return [deleted](int line) { return line == deleted ? 0 : line > deleted ? line - 1 : line; };
}

LineMap LineMapForInsert(int inserted)
{
    return [inserted](int line) { return line >= inserted ? line + 1 : line; };
}

LineMap LineMapForMove(int from, int to)
{
    // Moving 2 to 4 sends 2, 3, 4 to 4, 2, 3; moving 4 to 2 sends them to 3, 4, 2.
    return [from, to](int line) {
        if (line == from)
            return to;
        if (from < to && line > from && line <= to)
            return line - 1;
        if (to < from && line >= to && line < from)
            return line + 1;
        return line;
    };
}

LineMap LineMapFor(const ProfileFileMove& move)
{
    switch (move.change) {
        case ProfileFileChange::DeleteLine:
            return LineMapForDelete(move.line + 1);
        case ProfileFileChange::CopyLine:
            // The copy is appended: every rule keeps naming the profile it named.
            return [](int line) { return line; };
    }
    return [](int line) { return line; };
}

bool RemapAppRuleLines(AppRules& rules, const LineMap& map)
{
    const AppRules before = rules;
    for (AppRule& r : rules.rules) r.line = map(r.line);
    std::erase_if(rules.rules, [](const AppRule& r) { return r.line == 0; });
    // 0 already means "stay" and is no line to map.
    if (rules.defaultLine != 0)
        rules.defaultLine = map(rules.defaultLine);
    return !(rules == before);
}

IoResult RemapAppRulesFile(PrivateProfile& ini, const std::string& folder, const LineMap& map)
{
    IoResult read;
    AppRules rules = ReadAppRules(ini, folder, &read);
    if (!read)
        return read;
    if (!RemapAppRuleLines(rules, map))
        return IoResult::Ok();
    return WriteAppRules(ini, folder, rules);
}

}  // namespace brevak
