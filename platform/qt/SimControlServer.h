// The sim control socket: lets a test, the CLI or a person plug, unplug and press the DPI
// button of the virtual devices of a running program.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "platform/qt/SimControlTarget.h"

class QLocalSocket;

namespace brevak {

class UserSocketServer;

// File name of the socket in UserRuntimeDirectory().
inline constexpr const char* kSimControlName = "Brevak-10800dpi-sim.socket";

// The socket path in `folder` (UserRuntimeDirectory() when empty); empty when there is no
// private runtime folder.
QString SimControlPath(const QString& folder = {});

// One parsed command line. Lines are "dpi N [10800|3360]" (N = stage 1..8), "plug D" and
// "unplug D" with D one of 10800, 3360, pad.
struct SimCommand {
    enum class Kind { Dpi, Plug, Unplug };
    Kind kind = Kind::Dpi;
    std::optional<SimDevice> device;
    int stage = 0;  // 0-based

    // false with `error` set for anything else.
    static bool Parse(const QByteArray& line, SimCommand& out, QString& error);
};

// Answers every line with "ok" or "error: <reason>", each line that arrived even when the client
// has stopped sending. The socket is mode 0600 and a connection from another user is closed
// unanswered.
class SimControlServer : public QObject {
    Q_OBJECT
public:
    // Borrows target; it must outlive the server.
    explicit SimControlServer(SimControlTarget& target, QObject* parent = nullptr);
    ~SimControlServer() override;

    // Listens at `path` (SimControlPath() when empty). Fails when another program answers there;
    // a socket left by a crashed run is replaced.
    bool Listen(const QString& path = {});
    QString Path() const { return path_; }
    QString errorString() const { return error_; }

    // Runs one command line against the target and returns the answer line (without "\n").
    QByteArray Execute(const QByteArray& line);

private:
    SimControlTarget& target_;
    UserSocketServer* server_ = nullptr;
    QString path_;
    QString error_;
};

}  // namespace brevak
