// One run of brevakctl: its options, what it prints, and the exit code it ends with.
#pragma once

#include <QDBusMessage>
#include <QJsonObject>
#include <QString>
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
    // Through the program, before changing files: true when the window may take a change now
    // (no unapplied edits, no dialog open), else exit 5 with the program's reason. The program
    // shows the files again when this run ends.
    bool ProgramAcceptsChange();
    // Calls `method` of the running program, after letting go of the writer lock (its saves
    // need it). A refusal is exit 5 (2 for bad arguments) with the program's words, and the
    // reply is returned as it came; "Failed" is left to the caller.
    QDBusMessage CallProgram(const QString& method, const QVariantList& args = {});
    // A property of the running program (invalid when it does not answer).
    QVariant ProgramProperty(const QString& name);
    // At the end of a run that changed files through the program: it shows them.
    void FinishThroughProgram();
    // True once RefusedWhileRunning let a writing command go ahead; other commands write
    // nothing in the data folder but a missing data folder's base files.
    bool Writing() const { return writer_ != nullptr; }
    // The data folder's locks (the folder resolved from the options).
    DataFolderLock& FolderLock();
    // After a write to the devices with --force: tells a running main program, which then
    // sends every step at its next Apply; warns when it ran and could not be told.
    void TellDevicesWritten();
    // Makes the running main program forget what the devices hold, so that its next Apply
    // sends every step (apply --full through it). False when it could not be told.
    bool ForgetDevicesInProgram();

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
    bool reloadProgram_ = false;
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
