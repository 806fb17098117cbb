// brevakctl: the command-line companion of the main program.
#include <QCoreApplication>
#include <cstdio>

#include "cli/Cli.h"

namespace {
constexpr const char* kVersion = "2.1.0";  // the project version in CMakeLists.txt
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brevakctl"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    using namespace brevak::cli;

    CliOptions options;
    QString error;
    const QStringList arguments = app.arguments().mid(1);
    if (!ParseCliOptions(arguments, options, error)) {
        // --json promises one object on standard output, for a usage error too.
        CliOptions plain;
        plain.json = arguments.contains(QStringLiteral("--json"));
        Cli cli(std::move(plain));
        cli.Fail(kExitUsage, error);
        return cli.Finish();
    }
    if (options.help) {
        std::fputs(qPrintable(CliHelpText()), stdout);
        return kExitOk;
    }
    if (options.version) {
        std::printf("brevakctl %s\n", kVersion);
        return kExitOk;
    }
    Cli cli(std::move(options));
    return RunCommand(cli);
}
