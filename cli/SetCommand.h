// `set ...`: one change to the current profile, made with the panels' rules and saved.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "cli/ExitCode.h"

namespace brevak {
struct ButtonFunction;
}

namespace brevak::cli {

class CliSession;

// A `set` command with its numbers and names checked; what needs the profile or the devices
// (a macro's name, the DPI scale, a stage that is off, the last click) is checked when it is
// applied.
struct SetRequest {
    enum class Kind { Dpi, Stage, Color, Rate, Sensitivity, Button, Light, Pad };
    Kind kind = Kind::Dpi;
    int index = 0;         // stage or button, 0-based
    long long number = 0;  // DPI, Hz
    bool on = false;
    uint8_t rgb[3] = {0, 0, 0};
    int x = 0, y = 0;
    QStringList words;  // button function words, or the effect name
    std::optional<int> level;
    uint8_t effect = 0;                        // light, pad
    const ButtonFunction* function = nullptr;  // button: a function without a parameter word
    uint8_t keyCode = 0;                       // button: key
    int macroMode = 0;                         // button: macro
};

// False with `error` in words for anything malformed or out of range.
bool ParseSetRequest(const QStringList& args, SetRequest& out, QString& error);

struct SetOutcome {
    ExitCode code = kExitOk;
    QString message;  // what was set, or what went wrong and what to do
};

// Changes the working copy of a started session and, when `save`, saves the record file (and
// the labels for a button). A refused value writes nothing.
SetOutcome ApplySetRequest(CliSession& session, const SetRequest& request, bool save = true);

}  // namespace brevak::cli
