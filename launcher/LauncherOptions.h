// The command line of Tarnis: the options it shares with the other programs.
#pragma once

#include <QString>
#include <QStringList>

namespace brevak {

struct LauncherOptions {
    bool help = false;
    bool version = false;
    // What the main program is started with: --data-dir DIR, --simulate[=LIST].
    QStringList programArguments;
};

// Parses arguments without argv[0]. False with `error` in words for anything it does not take.
bool ParseLauncherOptions(const QStringList& arguments, LauncherOptions& out, QString& error);
QString LauncherHelpText();

}  // namespace brevak
