// One run of brevakctl: its options, what it prints, and the exit code it ends with.
#pragma once

#include <QDBusMessage>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

#include "cli/CliOptions.h"
#include "cli/ExitCode.h"

namespace brevak {
class DataFolderLock;
class ManagerClient;
class ScopedWriterLock;
class SingleInstance;
}  // namespace brevak

namespace brevak::cli {

// The lock the main program holds while it runs.
inline constexpr const char* kMainProgramLock = "Brevak_Mutex";

// A change that the running main program makes itself, in its queue's turn: the line the change
// is bound to and the variants it has open.
struct ProgramTurn {
    int line = 0;  // 0-based
    bool has10800 = false;
    bool has3360 = false;
    QString focusBackend;  // the program's focus backend, for `apps`
};

// What a change run inside the main program reported, carried back to the brevakctl that asked.
struct ChangeReport {
    ExitCode code = kExitOk;
    QString out;
    QStringList errors;
    QStringList warnings;
    QJsonObject json;
};

class Cli {
public:
    explicit Cli(CliOptions options);
    ~Cli();

    const CliOptions& Options() const { return options_; }
    bool Json() const { return options_.json; }
    // Human output on stdout; dropped with --json.
    void Print(const QString& text);
    // An error in words on stderr ("brevakctl: ..."), and in the JSON object's "errors".
    void Fail(ExitCode code, const QString& message);
    // A note on stderr that changes nothing in the exit code.
    void Warn(const QString& message);
    // The object --json prints at the end.
    QJsonObject& Object() { return json_; }
    // Progress lines go to a terminal only.
    bool ShowProgress() const;

    // For commands that write profile files or talk to devices: true (and exit 5 recorded)
    // when the main program is running (found through the per-user lock or the data folder's
    // own) and --force was not given, or when another brevakctl is writing. Otherwise holds the
    // program's single-instance lock and the data folder's writer lock until this run ends.
    // A main program that answers on the session bus and uses this data folder does not refuse:
    // then ThroughProgram() is true, and the command goes through it.
    bool RefusedWhileRunning();
    bool ThroughProgram() const { return throughProgram_; }
    // Calls `method` of the running program, after letting go of the writer lock (its saves
    // need it), waiting up to --wait with progress on a terminal. A refusal is exit 5 (2 for bad
    // arguments) with the program's words, and the reply is returned as it came; "Failed" is
    // left to the caller. A call not answered in time is withdrawn (exit 5), or, when the
    // program had started it, said to be finishing there (exit 5).
    QDBusMessage CallProgram(const QString& method, const QVariantList& args = {},
                             const QString& interface = {});
    // A property of the running program (invalid when it does not answer).
    QVariant ProgramProperty(const QString& name);
    // True once RefusedWhileRunning let a writing command go ahead; other commands write
    // nothing in the data folder but a missing data folder's base files.
    bool Writing() const { return writer_ != nullptr || turn_.has_value(); }
    // The data folder's locks (the folder resolved from the options).
    DataFolderLock& FolderLock();
    // After a write to the devices with --force: tells a running main program, which then
    // sends every step at its next Apply; warns when it ran and could not be told.
    void TellDevicesWritten();
    // Makes the running main program forget what the devices hold, so that its next Apply
    // sends every step (apply --full through it). False when it could not be told.
    bool ForgetDevicesInProgram();

    // Inside the main program, in `turn`: every message is kept for the report instead of
    // printed, the caller holds the data folder's writer lock, and there is no program to go
    // through. Such a run opens no lock file of its own: closing a second descriptor of it would
    // let go of the program's record locks.
    void RunInProgram(const ProgramTurn& turn);
    const std::optional<ProgramTurn>& InProgram() const { return turn_; }
    ChangeReport TakeReport();
    // Through the program: sends this command with `args` for the program to run as one job,
    // waits for it up to --wait, and reports what it did as if run here. False when the command
    // does not go through the program (then it runs here).
    bool SentToProgram(const QStringList& args);

    ExitCode Status() const { return status_.Code(); }
    // Prints the JSON object (with --json) and returns the exit code.
    int Finish();

private:
    CliOptions options_;
    ExitStatus status_;
    QJsonObject json_;
    QStringList errors_;
    std::unique_ptr<SingleInstance> lock_;
    std::unique_ptr<DataFolderLock> folderLock_;
    std::unique_ptr<ScopedWriterLock> writer_;
    bool mainProgramRunning_ = false;  // found running, and --force went ahead
    bool ReachProgram();
    std::unique_ptr<ManagerClient> program_;
    std::optional<bool> sameFolder_;
    bool throughProgram_ = false;
    std::optional<ProgramTurn> turn_;
    ChangeReport report_;
};

// Runs the command named in the options.
int RunCommand(Cli& cli);

// The commands, one function each; they report through `cli`.
void CmdDevices(Cli& cli);
void CmdDoctor(Cli& cli);
void CmdShow(Cli& cli);
void CmdSet(Cli& cli);
void CmdApply(Cli& cli);
void CmdReset(Cli& cli);
void CmdProfiles(Cli& cli);
void CmdSwitch(Cli& cli);
void CmdExport(Cli& cli);
void CmdImport(Cli& cli);
void CmdMacros(Cli& cli);
void CmdQuit(Cli& cli);
void CmdSim(Cli& cli);
void CmdWatch(Cli& cli);
void CmdApps(Cli& cli);

}  // namespace brevak::cli
