// Tarnis: brings the running Brevak-10800dpi to the front, or starts it.
#include <QCoreApplication>
#include <cstdio>

#include "launcher/CTarnisDlg.h"
#include "launcher/LauncherOptions.h"
#include "platform/qt/AppChannel.h"

// Answers a bad option with status 2, and help or version with 0, before the application object is
// created; otherwise the exit status is that of the show-or-start run. Help wins when both flags
// are given.
int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    brevak::LauncherOptions options;
    QString error;
    if (!brevak::ParseLauncherOptions(arguments, options, error)) {
        std::fprintf(stderr, "Tarnis: %s\n(see --help)\n", qPrintable(error));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(brevak::LauncherHelpText()), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("Tarnis 2.1");
        return 0;
    }
    // applicationFilePath() needs an existing application object, so this must come before the
    // next statement.
    QCoreApplication app(argc, argv);
    return brevak::CTarnisDlg(QCoreApplication::applicationFilePath(), brevak::AppChannelPath(),
                              options.programArguments)
        .Run();
}
