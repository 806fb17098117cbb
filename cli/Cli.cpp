#include "cli/Cli.h"

#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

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

bool Cli::RefusedWhileRunning()
{
    if (lock_)
        return false;
    lock_ = std::make_unique<SingleInstance>(QString::fromLatin1(kMainProgramLock));
    if (lock_->IsPrimary() || !lock_->OtherInstanceRunning()) {
        if (!lock_->IsPrimary())
            Warn(QStringLiteral("cannot tell whether the main program runs: %1")
                     .arg(lock_->error()));
        return false;
    }
    if (options_.force) {
        Warn(QStringLiteral("the main program is running; going ahead because of --force"));
        return false;
    }
    Fail(kExitRunning,
         QStringLiteral("The main program is running: its next Apply would overwrite this change. "
                        "End it first (brevakctl quit), or add --force."));
    return true;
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
    using Fn = void (*)(Cli&);
    const std::pair<const char*, Fn> commands[] = {
        {"devices", CmdDevices}, {"show", CmdShow},     {"set", CmdSet},
        {"apply", CmdApply},     {"reset", CmdReset},   {"profiles", CmdProfiles},
        {"switch", CmdSwitch},   {"export", CmdExport}, {"import", CmdImport},
        {"macros", CmdMacros},   {"quit", CmdQuit},     {"sim", CmdSim},
    };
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
