// The checks of `brevakctl doctor`: why the mouse is (not) found, one check per cause. A new
// check is one more entry in DoctorCheckList().
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace brevak::cli {

class CliSession;
struct CliOptions;

struct DoctorResult {
    bool ok = true;
    QString detail;      // what was found
    QString fix;         // what to do; empty when ok
    bool unreadable = false;  // a file that had to be read could not be (exit 4)
};

// What the checks look at, gathered once.
struct DoctorContext {
    const CliOptions& options;
    CliSession& session;
};

struct DoctorCheck {
    const char* name;
    bool required;  // a failing required check means no mouse is reachable (exit 3)
    DoctorResult (*run)(DoctorContext& context);
};

// In the order they are printed: the required checks first.
const std::vector<DoctorCheck>& DoctorCheckList();

// The folders udev reads rules from, in its order of precedence.
const QStringList& UdevRuleFolders();

}  // namespace brevak::cli
