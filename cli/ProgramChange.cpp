/*
 * Runs a change requested through brevakctl inside the main program: the words become options, a
 * Cli bound to the program's turn runs the matching command function, and its report is returned.
 * A command outside the table, or an empty word list, is refused as bad usage.
 */
#include "cli/ProgramChange.h"

#include <utility>

#include "profile/ProfileList.h"

namespace brevak::cli {

ChangeReport RunProgramChange(const QString& dataFolder, const QStringList& words,
                              const ProgramTurn& turn)
{
    CliOptions options;
    options.dataDir = dataFolder;
    options.command = words.value(0);
    options.args = words.mid(1);
    Cli cli(std::move(options));
    cli.RunInProgram(turn);
    using Fn = void (*)(Cli&);
    const std::pair<const char*, Fn> changes[] = {
        {"set", CmdSet}, {"import", CmdImport}, {"switch", CmdSwitch}, {"apps", CmdApps}};
    for (const auto& [name, fn] : changes) {
        if (cli.Options().command == QLatin1String(name)) {
            fn(cli);
            return cli.TakeReport();
        }
    }
    cli.Fail(kExitUsage, QStringLiteral("\"%1\" is not a change the main program makes for "
                                        "brevakctl")
                             .arg(cli.Options().command));
    return cli.TakeReport();
}

// "switch 3" gives 2, counted from 0. A further word or a number out of range gives no value.
std::optional<int> SwitchedLine(const QStringList& words)
{
    long long line = 0;
    if (words.size() != 2 || words[0] != QLatin1String("switch") ||
        !ParseNumber(words[1], 1, kMaxProfiles, line))
        return std::nullopt;
    return static_cast<int>(line) - 1;
}

}  // namespace brevak::cli
