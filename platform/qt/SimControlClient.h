// Sends one command to a running program's sim control socket and waits for its answer.
#pragma once

#include <QString>

namespace brevak {

struct SimControlReply {
    bool ok = false;
    // The server's answer without "ok"/"error: ", or why nothing was answered.
    QString text;
};

// Blocking (meant for the CLI and tests); `path` empty means SimControlPath().
SimControlReply SendSimCommand(const QString& command, const QString& path = {},
                               int timeoutMs = 3000);

}  // namespace brevak
