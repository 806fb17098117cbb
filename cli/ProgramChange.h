// The changes brevakctl hands to the running main program (set, import, switch without upload,
// apps): run there as one job of its queue with the commands' own code, so that nothing runs
// between reading the files and writing them.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "cli/Cli.h"

namespace brevak::cli {

// Runs `words` (the command and its arguments) on the data folder `dataFolder`, bound to
// `turn`; the caller holds the folder's writer lock. A command that is not such a change is
// refused (exit 2) without touching anything.
ChangeReport RunProgramChange(const QString& dataFolder, const QStringList& words,
                              const ProgramTurn& turn);

// The line (0-based) that the change `words` makes current: `switch N`; nullopt for the others.
std::optional<int> SwitchedLine(const QStringList& words);

}  // namespace brevak::cli
