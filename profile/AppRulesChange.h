// One change of "apps.ini" as `brevakctl apps` asks for it, read and written back in one place
// (brevakctl on its own, and the running program's queue for a brevakctl that goes through it).
#pragma once

#include <string>

#include "platform/ini/PrivateProfile.h"
#include "profile/AppRules.h"

namespace brevak {

struct AppRulesChange {
    enum class Kind { Set, Remove, Default, Enabled, Notify };
    Kind kind = Kind::Set;
    std::string app;  // Set, Remove
    int line = 0;     // Set: 1..6; Default: 1..6, or 0 for none
    bool on = false;  // Enabled, Notify
};

struct AppRulesChangeResult {
    enum class Outcome {
        Done,      // written; `rules` as the file now holds them
        Refused,   // the change itself cannot be made (`why`); nothing written
        FileFailed // the file could not be read or written (`io`); it is left as it was
    };
    Outcome outcome = Outcome::Done;
    std::string why;
    IoResult io;
    AppRules rules;
};

// Reads the rules in `folder`, makes the change, and writes them back in one atomic write,
// keeping the entries that cannot be used and the section's other keys. A file that cannot be
// read is refused and left as it is. Call it under the data folder's writer lock (through `ini`'s
// file system).
AppRulesChangeResult ChangeAppRulesFile(PrivateProfile& ini, const std::string& folder,
                                        const AppRulesChange& change);

}  // namespace brevak
