// What every command that reads a profile does first: the main program's start-up steps.
#pragma once

#include <QString>
#include <string>

#include "platform/fs/FileSystem.h"

namespace brevak::cli {

class Cli;
class CliSession;

inline QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Provisions a missing data folder and loads the current profile as the main program does when
// it starts. False (with the failure reported on `cli`) when the data folder, the profile list
// or the profile's text file is unusable; a failed save of the first-use defaults is reported
// but does not stop the command.
bool StartSession(Cli& cli, CliSession& session);
// The same steps for a trial run that writes nothing but a missing folder's base files and warns
// of nothing (a later StartSession says it all).
bool StartTrialSession(Cli& cli, CliSession& session);

// Inside the main program, moves the session to the line its job is bound to (the line current
// when brevakctl asked), so a change lands there even when another line became current since.
// False (exit 4, nothing changed) when that line's record file cannot be read.
bool HoldTurnLine(Cli& cli, CliSession& session);

// Refuses (exit 4, with the way out) when the current profile's record file is damaged: it is
// neither shown nor sent to the mouse.
bool RefusedDamagedRecord(Cli& cli, CliSession& session);

// "Cannot read FILE: why" or "Cannot write FILE: why", naming the file that failed (or
// `fallbackPath` when the failure does not say).
QString FileFailure(const IoResult& r, const std::string& fallbackPath);
// The macro file that cannot be read, and what was done about it.
QString MacroFileFailure(const IoResult& r);

}  // namespace brevak::cli
