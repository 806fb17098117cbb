// What every command that reads a profile does first: the main program's start-up steps.
#pragma once

#include <QString>
#include <string>

namespace brevak::cli {

class Cli;
class CliSession;

inline QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Provisions a missing data folder and loads the current profile as the main program does when
// it starts. False (with the failure reported on `cli`) when the data folder is unusable; a
// failed save of the first-use defaults is reported but does not stop the command.
bool StartSession(Cli& cli, CliSession& session);

}  // namespace brevak::cli
