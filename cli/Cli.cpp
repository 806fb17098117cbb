/*
 * Carries one brevakctl run from its command word to its exit code, and settles who makes a
 * change: this process, or a running main program reached over the session bus. A writing command
 * calls RefusedWhileRunning first; it takes the locks and sets the flag that SentToProgram tests.
 * Print, Fail and Warn write to the terminal streams or, inside the main program, into a report
 * that TakeReport hands back. SentToProgram replays such a report through the same functions, so
 * Finish ends both kinds of run alike.
 */
#include "cli/Cli.h"

#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/fs/AppendFile.h"
#include "platform/fs/DataFolder.h"
#include "platform/fs/DataFolderLock.h"
#include "platform/fs/PosixFileSystem.h"
#include "platform/qt/AppChannel.h"
#include "platform/qt/ManagerBus.h"
#include "platform/qt/SingleInstance.h"

namespace brevak::cli {
namespace {

// The flush makes progress lines show at once, as they end without a newline, and keeps stdout and
// stderr in step.
void Write(FILE* to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
    std::fflush(to);
}

}  // namespace

Cli::Cli(CliOptions options) : options_(std::move(options)) {}

// Defined here because the header only forward-declares the classes its unique_ptr members own,
// and deleting them needs the full types.
Cli::~Cli() = default;

void Cli::Print(const QString& text)
{
    // The turn is tested before --json, so a report keeps its text; the brevakctl that asked
    // decides whether to drop it.
    if (turn_)
        report_.out += text;
    else if (!options_.json)
        Write(stdout, text);
}

void Cli::Fail(ExitCode code, const QString& message)
{
    // The code is recorded before the duplicate test, so a repeated message can still affect the
    // exit code.
    status_.Add(code);
    // Two steps can fail on the same file for the same reason: one message is enough.
    if (errors_.contains(message))
        return;
    errors_ << message;
    if (turn_)
        report_.errors << message;
    else
        Write(stderr, QStringLiteral("brevakctl: %1\n").arg(message));
}

void Cli::Warn(const QString& message)
{
    if (turn_)
        report_.warnings << message;
    else
        Write(stderr, QStringLiteral("brevakctl: %1\n").arg(message));
}

bool Cli::ShowProgress() const
{
    return !turn_ && !options_.json && isatty(STDOUT_FILENO) == 1;
}

void Cli::RunInProgram(const ProgramTurn& turn)
{
    turn_ = turn;
}

ChangeReport Cli::TakeReport()
{
    // Messages were gathered as they came; the code and the JSON object are filled in only now, so
    // this belongs after the command has run.
    report_.code = Status();
    report_.json = json_;
    return std::exchange(report_, {});
}

DataFolderLock& Cli::FolderLock()
{
    // Built at first use and then kept, so the check for a running program and the writer lock
    // work on the same object.
    if (!folderLock_)
        folderLock_ =
            std::make_unique<DataFolderLock>(ResolveDataFolder(options_.dataDir.toStdString()));
    return *folderLock_;
}

bool Cli::RefusedWhileRunning()
{
    // The checks run once per Cli: an existing lock_ means they were made. Inside the main program
    // the caller already holds the writer lock.
    if (lock_ || turn_)
        return false;
    lock_ = std::make_unique<SingleInstance>(QString::fromLatin1(kMainProgramLock));
    // Decides what a running program means for this command, returning true to stop. A program
    // reachable on the bus with the same folder takes the change, --force goes ahead with a
    // warning, and anything else is refused. It may run twice in one call, once for each lock;
    // ReachProgram remembers its answer.
    const auto refuse = [this](const QString& who) {
        if (ReachProgram()) {
            throughProgram_ = true;
            return false;
        }
        if (options_.force) {
            Warn(QStringLiteral("%1 is running; going ahead because of --force").arg(who));
            mainProgramRunning_ = true;
            return false;
        }
        Fail(kExitRunning, QStringLiteral("%1 is running: its next Apply would overwrite this "
                                          "change. End it first (brevakctl quit), or add --force.")
                               .arg(who));
        return true;
    };
    if (lock_->OtherInstanceRunning()) {
        const LockHolder holder = ProcessHolder(lock_->HolderPid());
        // Another command ends by itself; --force must not let two writes mix.
        if (holder.pid > 0 && holder.program == "brevakctl") {
            Fail(kExitRunning,
                 QStringLiteral("%1 is changing the profiles; run this again when it has ended.")
                     .arg(QString::fromStdString(holder.Describe())));
            return true;
        }
        if (refuse(QStringLiteral("The main program")))
            return true;
    } else if (!lock_->IsPrimary()) {
        // Without the lock nothing keeps the main program from starting in between.
        if (!options_.force) {
            Fail(kExitFile, QStringLiteral("Cannot take the lock that keeps brevakctl and the main "
                                           "program apart: %1 (or add --force).")
                                .arg(lock_->error()));
            return true;
        }
        Warn(QStringLiteral("cannot tell whether the main program runs: %1").arg(lock_->error()));
    }

    // The data folder's own locks see programs started with another runtime folder too.
    DataFolderLock& folder = FolderLock();
    if (folder.Folder().empty())
        return false;  // the session reports the missing data folder
    // A command's first run creates the folder it is about to provision.
    PosixFileSystem().CreateDirectories(folder.Folder());
    const LockHolder running = folder.RunLockHolder();
    if (running.pid > 0 &&
        refuse(QString::fromStdString("The main program using this data folder (pid " +
                                      std::to_string(running.pid) + ")")))
        return true;
    // Taken even when the change will go through the program; CallProgram lets go of it before the
    // call. EAGAIN counts as another writer at work and gives the "running" exit code, while other
    // errors count as file trouble.
    writer_ = std::make_unique<ScopedWriterLock>(folder, std::chrono::seconds(5));
    if (!writer_->Held()) {
        const IoResult& r = writer_->Result();
        Fail(r.code == EAGAIN ? kExitRunning : kExitFile,
             QStringLiteral("Cannot change the profiles: %1").arg(QString::fromStdString(r.error)));
        // Writing() tests this pointer, so an object that holds no lock must not stay behind.
        writer_.reset();
        return true;
    }
    return false;
}

bool Cli::ReachProgram()
{
    if (sameFolder_)
        return *sameFolder_;
    // Stored before the tests below, so each early return leaves "no" as the remembered answer and
    // later calls ask nothing again.
    sameFolder_ = false;
    if (options_.force)
        return false;
    program_ = std::make_unique<ManagerClient>();
    if (!program_->Available()) {
        if (!program_->Refused().isEmpty())
            Warn(program_->Refused());
        return false;
    }
    const QString theirs = program_->Property(QStringLiteral("DataFolder")).toString();
    const QString ours = QString::fromStdString(ResolveDataFolder(options_.dataDir.toStdString()));
    const QString id = FolderIdentity(ours);
    // An empty identity counts as a different folder; otherwise two folders that both yield none
    // would pass for the same one.
    sameFolder_ = !id.isEmpty() && FolderIdentity(theirs) == id;
    return *sameFolder_;
}

// Needs program_, so call it only after ReachProgram has said yes. Errors are recorded here,
// except "Failed", whose exit code the caller chooses; the reply comes back in either case.
QDBusMessage Cli::CallProgram(const QString& method, const QVariantList& args,
                              const QString& interface)
{
    // The program's saves take the writer lock: holding it here would stall both.
    writer_.reset();
    const int waitS = options_.waitSeconds;
    const bool progress = ShowProgress();
    const QDBusMessage reply = program_->CallWaiting(
        interface, method, args, waitS * 1000, [&](int elapsedMs) {
            // The carriage return and the erase sequence redraw one line in place. Whole seconds
            // are shown: 2500 ms elapsed reads as 2 s.
            if (progress)
                Write(stdout, QStringLiteral("\r\033[KWaiting for the main program: %1 s of %2")
                                  .arg(elapsedMs / 1000)
                                  .arg(waitS));
        });
    if (progress)
        Write(stdout, QStringLiteral("\r\033[K"));
    if (reply.type() != QDBusMessage::ErrorMessage)
        return reply;
    // Tested before the other errors, because a timeout alone does not tell whether anything
    // changed. Withdraw answers true when the job was still waiting and is now dropped, false when
    // it had started; with no reply the outcome stays unknown, and the message says so.
    if (ManagerClient::TimedOut(reply)) {
        // Leaving the bus would drop the job too; asking first tells whether it had started.
        const QDBusMessage withdrawn = program_->Call(QStringLiteral("Withdraw"), {}, 5000,
                                                      QString::fromLatin1(kManagerPrivateInterface));
        if (withdrawn.type() != QDBusMessage::ReplyMessage)
            Fail(kExitRunning, QStringLiteral("The main program does not answer (%1); whether it "
                                              "made the change is not known.")
                                   .arg(withdrawn.errorMessage()));
        else if (withdrawn.arguments().value(0).toBool())
            Fail(kExitRunning, QStringLiteral("The main program did not come to this job within "
                                              "%1 s (see --wait); it was withdrawn and nothing "
                                              "was changed.")
                                   .arg(waitS));
        else
            Fail(kExitRunning, QStringLiteral("The main program had started this job but did not "
                                              "finish it within %1 s (see --wait); it finishes it "
                                              "by itself.")
                                   .arg(waitS));
        return reply;
    }
    // An empty kind means the error did not come from the program's own set, so its text is
    // wrapped in a sentence instead of shown alone.
    const QString kind = ManagerClient::ErrorKind(reply);
    if (kind == QLatin1String("InvalidArgs")) {
        Fail(kExitUsage, reply.errorMessage());
    } else if (kind != QLatin1String("Failed")) {
        // UnappliedChanges, Busy, QueueFull and Superseded say what happened; anything else is
        // a program that did not answer.
        Fail(kExitRunning,
             kind.isEmpty() ? QStringLiteral("The main program does not answer (%1); nothing was "
                                             "changed.")
                                  .arg(reply.errorMessage())
                            : reply.errorMessage());
    }
    return reply;
}

bool Cli::SentToProgram(const QStringList& args)
{
    if (!throughProgram_)
        return false;
    // The command word and its arguments travel as one list: "apps set foot 2" is sent as a single
    // argument holding apps, set, foot and 2.
    const QDBusMessage reply =
        CallProgram(QStringLiteral("Change"), {QStringList{options_.command} + args},
                    QString::fromLatin1(kManagerPrivateInterface));
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (ManagerClient::ErrorKind(reply) == QLatin1String("Failed"))
            Fail(kExitFile, reply.errorMessage());
        // True even after an error: the program was asked, so the caller must not make the change
        // here as well.
        return true;
    }
    // The report of the same command run there: printed as if it ran here.
    const QVariantList a = reply.arguments();
    // The reply holds, in order, code, text, errors, warnings and JSON. The code is added first,
    // so the errors can be replayed with kExitOk.
    status_.Add(static_cast<ExitCode>(a.value(0).toInt()));
    Print(a.value(1).toString());
    for (const QString& e : a.value(2).toStringList()) Fail(kExitOk, e);
    for (const QString& w : a.value(3).toStringList()) Warn(w);
    const QJsonObject remote = QJsonDocument::fromJson(a.value(4).toString().toUtf8()).object();
    for (auto it = remote.begin(); it != remote.end(); ++it) json_.insert(it.key(), it.value());
    return true;
}

QVariant Cli::ProgramProperty(const QString& name)
{
    // With no client, as before ReachProgram or under --force, the result is an invalid QVariant.
    return program_ ? program_->Property(name) : QVariant();
}

bool Cli::ForgetDevicesInProgram()
{
    AppRequest request;
    request.kind = AppRequest::Kind::DevicesWritten;
    const QString path = AppChannelPath();
    return !path.isEmpty() && SendAppRequest(path, request);
}

void Cli::TellDevicesWritten()
{
    // Without --force a write happens either with no main program found or through it, so there is
    // nobody to tell.
    if (!options_.force)
        return;
    AppRequest request;
    request.kind = AppRequest::Kind::DevicesWritten;
    // Its next Apply would otherwise leave out steps it wrongly believes the devices hold.
    const QString path = AppChannelPath();
    // A failed send matters only if a program was seen running; otherwise there may simply be none
    // to receive it.
    if ((!path.isEmpty() && SendAppRequest(path, request)) || !mainProgramRunning_)
        return;
    Warn(
        QStringLiteral("The main program could not be told of this write: restart it before "
                       "you apply from its window, or it may leave out settings."));
}

int Cli::Finish()
{
    // Writes directly, since Print drops its text with --json. "errors" appears only when there
    // are some, while "exit" is in each object.
    if (options_.json) {
        if (!errors_.isEmpty())
            json_.insert("errors", QJsonArray::fromStringList(errors_));
        json_.insert("exit", static_cast<int>(Status()));
        Write(stdout, QString::fromUtf8(QJsonDocument(json_).toJson(QJsonDocument::Indented)));
    }
    return Status();
}

int RunCommand(Cli& cli)
{
    const QString& c = cli.Options().command;
    // A wire log that cannot be written would be lost without a word after the run.
    if (const QString& log = cli.Options().wireLog; !log.isEmpty()) {
        // Checked before the handler runs, so a bad log path stops the command before it changes
        // anything.
        if (IoResult r = CheckAppendTarget(log.toStdString()); !r) {
            cli.Fail(kExitUsage, QStringLiteral("Cannot write the wire log %1: %2")
                                     .arg(log, QString::fromStdString(r.error)));
            return cli.Finish();
        }
    }
    using Fn = void (*)(Cli&);
    const std::pair<const char*, Fn> commands[] = {
        {"devices", CmdDevices}, {"show", CmdShow},     {"set", CmdSet},
        {"apply", CmdApply},     {"reset", CmdReset},   {"profiles", CmdProfiles},
        {"switch", CmdSwitch},   {"export", CmdExport}, {"import", CmdImport},
        {"macros", CmdMacros},   {"quit", CmdQuit},     {"sim", CmdSim},
        {"watch", CmdWatch},
        {"apps", CmdApps},       {"doctor", CmdDoctor},
    };
    // Names must match exactly, case included. An empty or unknown command falls out of the loop
    // and still ends in Finish, so --json prints its object then too.
    for (const auto& [name, fn] : commands) {
        if (c == QLatin1String(name)) {
            fn(cli);
            return cli.Finish();
        }
    }
    cli.Fail(kExitUsage,
             c.isEmpty() ? QStringLiteral("No command given (see brevakctl --help)")
                         : QStringLiteral("Unknown command \"%1\" (see brevakctl --help)").arg(c));
    return cli.Finish();
}

}  // namespace brevak::cli
