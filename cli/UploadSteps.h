// The uploads that `switch --apply` shares with `apply`.
#pragma once

namespace brevak::cli {

class Cli;
class CliSession;

// After a local switch: the switched-to profile is uploaded and saved as `apply` does it.
void ApplySwitched(Cli& cli, CliSession& session);
// `switch N --apply` carried out by the running main program (SwitchProfile), reported as the
// local switch and upload are.
void SwitchThroughProgram(Cli& cli, int line);

}  // namespace brevak::cli
