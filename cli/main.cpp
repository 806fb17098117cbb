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
    if (!ParseCliOptions(app.arguments().mid(1), options, error)) {
        std::fprintf(stderr, "brevakctl: %s\n", qPrintable(error));
        return kExitUsage;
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
