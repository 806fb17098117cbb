// The command line of brevakctl: global options (before or after the command) and the command.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brevak::cli {

struct CliOptions {
    QString dataDir;
    bool simulate = false;
    bool sim10800 = false;
    bool sim3360 = false;
    bool simPad = false;
    bool noWaits = false;  // virtual devices only: the protocol's waits pass in virtual time
    QString wireLog;
    QString simFail;  // DEVICE:CMD[:N], checked: one transfer a virtual device leaves unanswered
    bool json = false;
    bool force = false;
    bool full = false;  // apply: every step, even those a running main program knows are held
    bool apply = false;  // switch --apply: upload the profile too
    bool help = false;
    bool version = false;
    std::optional<int> profile;  // --profile N, 1..6 as the list shows it
    int waitSeconds = 30;        // --wait: how long a job may wait in the running program
    QString command;
    QStringList args;  // the command's own words, options removed
};

// The one rule for every number on the command line: decimal digits only (no sign, no blanks;
// leading zeros are fine), within low..high. False for anything else.
bool ParseNumber(const QString& text, long long low, long long high, long long& out);

// Parses arguments without argv[0]. False with `error` in words for anything it does not know.
bool ParseCliOptions(const QStringList& arguments, CliOptions& out, QString& error);
QString CliHelpText();

}  // namespace brevak::cli
