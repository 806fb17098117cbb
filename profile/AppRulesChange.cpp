/*
 * Applies one edit to the app rules as a read, modify, write sequence. The rules are edited inside
 * the result that is returned, and a failed read or a refused edit returns before the write. The
 * outcome starts as Done, so only the failing paths set it.
 */
#include "profile/AppRulesChange.h"

namespace brevak {

AppRulesChangeResult ChangeAppRulesFile(PrivateProfile& ini, const std::string& folder,
                                        const AppRulesChange& change)
{
    AppRulesChangeResult result;
    result.rules = ReadAppRules(ini, folder, &result.io);
    if (!result.io) {
        result.outcome = AppRulesChangeResult::Outcome::FileFailed;
        return result;
    }
    // A reference, not a copy: the edits below land in the returned result, so after a failed
    // write its rules already carry the change.
    AppRules& rules = result.rules;
    switch (change.kind) {
        case AppRulesChange::Kind::Set:
            if (!SetAppRule(rules, change.app, change.line, result.why))
                result.outcome = AppRulesChangeResult::Outcome::Refused;
            break;
        case AppRulesChange::Kind::Remove:
            // RemoveAppRule reports only success or failure, so the reason is worded here, while
            // SetAppRule is handed `why` directly.
            if (!RemoveAppRule(rules, change.app)) {
                result.why = "There is no rule for \"" + change.app + "\"";
                result.outcome = AppRulesChangeResult::Outcome::Refused;
            }
            break;
        case AppRulesChange::Kind::Default:
            rules.defaultLine = change.line;
            break;
        case AppRulesChange::Kind::Enabled:
            rules.enabled = change.on;
            break;
        case AppRulesChange::Kind::Notify:
            rules.notify = change.on;
            break;
    }
    // A refused change leaves with `io` still holding the successful read, so callers must check
    // the outcome, not `io` alone.
    if (result.outcome != AppRulesChangeResult::Outcome::Done)
        return result;
    result.io = WriteAppRules(ini, folder, rules);
    if (!result.io)
        result.outcome = AppRulesChangeResult::Outcome::FileFailed;
    return result;
}

}  // namespace brevak
