// Where the udev rule that gives this user the devices is installed from, for the fix that the
// window, the session service and brevakctl name: the installed copy for an installed program,
// the source tree's for one run from its build folder.
#pragma once

#include <QString>

namespace brevak {

// The shipped rule for a program in `programDir`: the copy its package installed (found
// relative to the program, then under the prefix it was built for); the source tree's when the
// program runs from its build folder; else where an install puts it.
QString ShippedUdevRulePath(const QString& programDir);

// The command that installs the rule at `rulePath` and has udev apply it to the present devices,
// without a replug. The path is quoted for the shell where it needs to be.
QString UdevRuleCommand(const QString& rulePath);

// That command for the rule of this program.
QString UdevRuleCommand();

}  // namespace brevak
