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

// The lock the main program holds while it runs.
constexpr const char* kMainProgramLock = "Brevak_Mutex";

void Write(FILE* to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
    std::fflush(to);
}

}  // namespace

Cli::Cli(CliOptions options) : options_(std::move(options)) {}

Cli::~Cli() = default;

void Cli::Print(const QString& text)
{
    if (!options_.json)
        Write(stdout, text);
}

void Cli::Fail(ExitCode code, const QString& message)
{
    status_.Add(code);
    // Two steps can fail on the same file for the same reason: one message is enough.
    if (errors_.contains(message))
        return;
    errors_ << message;
    Write(stderr, QStringLiteral("brevakctl: %1\n").arg(message));
}

void Cli::Warn(const QString& message)
{
    Write(stderr, QStringLiteral("brevakctl: %1\n").arg(message));
}

bool Cli::ShowProgress() const
{
    return !options_.json && isatty(STDOUT_FILENO) == 1;
}

DataFolderLock& Cli::FolderLock()
{
    if (!folderLock_)
        folderLock_ =
            std::make_unique<DataFolderLock>(ResolveDataFolder(options_.dataDir.toStdString()));
    return *folderLock_;
}

bool Cli::RefusedWhileRunning()
{
    if (lock_)
        return false;
    lock_ = std::make_unique<SingleInstance>(QString::fromLatin1(kMainProgramLock));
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
    writer_ = std::make_unique<ScopedWriterLock>(folder, std::chrono::seconds(5));
    if (!writer_->Held()) {
        const IoResult& r = writer_->Result();
        Fail(r.code == EAGAIN ? kExitRunning : kExitFile,
             QStringLiteral("Cannot change the profiles: %1").arg(QString::fromStdString(r.error)));
        writer_.reset();
        return true;
    }
    return false;
}

bool Cli::ReachProgram()
{
    if (sameFolder_)
        return *sameFolder_;
    sameFolder_ = false;
    if (options_.force)
        return false;
    program_ = std::make_unique<ManagerClient>();
    if (!program_->Available())
        return false;
    const QString theirs = program_->Property(QStringLiteral("DataFolder")).toString();
    const QString ours = QString::fromStdString(ResolveDataFolder(options_.dataDir.toStdString()));
    const QString id = FolderIdentity(ours);
    sameFolder_ = !id.isEmpty() && FolderIdentity(theirs) == id;
    return *sameFolder_;
}

QDBusMessage Cli::CallProgram(const QString& method, const QVariantList& args)
{
    // The program's saves take the writer lock: holding it here would stall both.
    writer_.reset();
    const QDBusMessage reply = program_->Call(method, args);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return reply;
    const QString kind = ManagerClient::ErrorKind(reply);
    if (kind == QLatin1String("InvalidArgs")) {
        Fail(kExitUsage, reply.errorMessage());
    } else if (kind != QLatin1String("Failed")) {
        // UnappliedChanges and Busy say what to do; anything else is a program that did not answer.
        Fail(kExitRunning,
             kind.isEmpty() ? QStringLiteral("The main program does not answer (%1); nothing was "
                                             "changed.")
                                  .arg(reply.errorMessage())
                            : reply.errorMessage());
    }
    return reply;
}

QVariant Cli::ProgramProperty(const QString& name)
{
    return program_ ? program_->Property(name) : QVariant();
}

bool Cli::ProgramAcceptsChange()
{
    if (!throughProgram_)
        return true;
    // Reload refuses exactly when a change from outside would be lost or undone. The writer
    // lock is let go meanwhile: whatever the program writes as it loads must not wait for us.
    writer_.reset();
    const QDBusMessage reply = program_->Call(QStringLiteral("Reload"));
    writer_ = std::make_unique<ScopedWriterLock>(FolderLock(), std::chrono::seconds(5));
    if (!writer_->Held()) {
        Fail(kExitRunning, QStringLiteral("Cannot change the profiles: %1")
                               .arg(QString::fromStdString(writer_->Result().error)));
        writer_.reset();
        return false;
    }
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString kind = ManagerClient::ErrorKind(reply);
        Fail(kExitRunning, kind.isEmpty() || kind == QLatin1String("Failed")
                               ? QStringLiteral("The main program does not answer (%1); "
                                                "nothing was changed.")
                                     .arg(reply.errorMessage())
                               : reply.errorMessage());
        return false;
    }
    reloadProgram_ = true;
    return true;
}

void Cli::FinishThroughProgram()
{
    if (!std::exchange(reloadProgram_, false))
        return;
    writer_.reset();
    const QDBusMessage reply = program_->Call(QStringLiteral("Reload"));
    if (reply.type() == QDBusMessage::ErrorMessage)
        Warn(QStringLiteral("the change is saved, but the main program did not show it: %1")
                 .arg(reply.errorMessage()));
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
    if (!options_.force)
        return;
    AppRequest request;
    request.kind = AppRequest::Kind::DevicesWritten;
    // Its next Apply would otherwise leave out steps it wrongly believes the devices hold.
    const QString path = AppChannelPath();
    if ((!path.isEmpty() && SendAppRequest(path, request)) || !mainProgramRunning_)
        return;
    Warn(
        QStringLiteral("The main program could not be told of this write: restart it before "
                       "you apply from its window, or it may leave out settings."));
}

int Cli::Finish()
{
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
    for (const auto& [name, fn] : commands) {
        if (c == QLatin1String(name)) {
            fn(cli);
            cli.FinishThroughProgram();
            return cli.Finish();
        }
    }
    cli.Fail(kExitUsage,
             c.isEmpty() ? QStringLiteral("No command given (see brevakctl --help)")
                         : QStringLiteral("Unknown command \"%1\" (see brevakctl --help)").arg(c));
    return cli.Finish();
}

}  // namespace brevak::cli
