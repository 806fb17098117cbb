#include "cli/SessionStart.h"

#include "cli/Cli.h"
#include "cli/CliSession.h"

namespace brevak::cli {

bool StartSession(Cli& cli, CliSession& s)
{
    if (IoResult r = s.Provision(); !r) {
        cli.Fail(kExitFile, s.DataFolder().empty()
                                ? Q(r.error)
                                : QStringLiteral("Cannot prepare the data folder %1: %2")
                                      .arg(Q(s.DataFolder()), Q(r.error)));
        return false;
    }
    if (IoResult r = s.StartUp(); !r)
        cli.Fail(
            kExitFile,
            QStringLiteral("Cannot save %1: %2").arg(Q(s.Profiles().RecordPath()), Q(r.error)));
    return true;
}

}  // namespace brevak::cli
