// The main program's command line.
#pragma once

#include <QString>
#include <QStringList>

namespace brevak {

struct StartupOptions {
    bool simulate = false;
    bool simulate10800 = false;
    bool simulate3360 = false;
    bool simulatePad = false;
    bool noWaits = false;  // virtual devices only: the protocol's waits pass in virtual time
    QString wireLog;
    QString dataDir;
    bool show = false;
    bool help = false;
    bool version = false;
};

// Parses arguments (argv[0] first). False with `error` in words for anything it does not know;
// `--simulate` alone means "10800,pad".
bool ParseStartupOptions(const QStringList& arguments, StartupOptions& out, QString& error);
QString StartupHelpText();

}  // namespace brevak
