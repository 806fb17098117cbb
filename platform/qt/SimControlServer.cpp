#include "platform/qt/SimControlServer.h"

#include <QDir>
#include <QLocalSocket>

#include "platform/Trace.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/UserSocketServer.h"

namespace brevak {
namespace {

// Commands are a few words; anything longer is not a command.
constexpr qint64 kMaxLineBytes = 256;
constexpr int kStageCount = 8;

std::optional<SimDevice> DeviceNamed(const QByteArray& word)
{
    if (word == "10800")
        return SimDevice::Mouse10800;
    if (word == "3360")
        return SimDevice::Mouse3360;
    if (word == "pad")
        return SimDevice::Pad;
    return std::nullopt;
}

}  // namespace

QString SimControlPath(const QString& folder)
{
    const QString dir = folder.isEmpty() ? UserRuntimeDirectory() : folder;
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QString::fromLatin1(kSimControlName));
}

bool SimCommand::Parse(const QByteArray& line, SimCommand& out, QString& error)
{
    const QList<QByteArray> words = line.simplified().toLower().split(' ');
    const QByteArray& verb = words.value(0);
    if (verb == "dpi") {
        if (words.size() < 2 || words.size() > 3) {
            error = QStringLiteral("usage: dpi N [10800|3360], N the stage 1..%1").arg(kStageCount);
            return false;
        }
        bool number = false;
        const int stage = words[1].toInt(&number);
        if (!number || stage < 1 || stage > kStageCount) {
            error = QStringLiteral("the stage must be 1..%1").arg(kStageCount);
            return false;
        }
        std::optional<SimDevice> mouse;
        if (words.size() == 3) {
            mouse = DeviceNamed(words[2]);
            if (!mouse || *mouse == SimDevice::Pad) {
                error = QStringLiteral("the DPI button belongs to the 10800 or the 3360 mouse");
                return false;
            }
        }
        out = SimCommand{Kind::Dpi, mouse, stage - 1};
        return true;
    }
    if (verb == "plug" || verb == "unplug") {
        const auto device = words.size() == 2 ? DeviceNamed(words[1]) : std::nullopt;
        if (!device) {
            error = QStringLiteral("usage: %1 10800|3360|pad").arg(QString::fromLatin1(verb));
            return false;
        }
        out = SimCommand{verb == "plug" ? Kind::Plug : Kind::Unplug, device, 0};
        return true;
    }
    error = verb.isEmpty() ? QStringLiteral("empty command")
                           : QStringLiteral("unknown command \"%1\" (dpi, plug or unplug)")
                                 .arg(QString::fromUtf8(verb.left(32)));
    return false;
}

SimControlServer::SimControlServer(SimControlTarget& target, QObject* parent)
    : QObject(parent), target_(target), server_(new UserSocketServer(this))
{
    connect(server_, &UserSocketServer::accepted, this, [this](QLocalSocket* socket) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
    });
}

SimControlServer::~SimControlServer() = default;

bool SimControlServer::Listen(const QString& path)
{
    path_ = path.isEmpty() ? SimControlPath() : path;
    if (path_.isEmpty()) {
        error_ = QStringLiteral("no private runtime folder for the sim control socket");
        return false;
    }
    const bool ok = server_->Listen(path_, true);
    error_ = server_->errorString();
    return ok;
}

QByteArray SimControlServer::Execute(const QByteArray& line)
{
    SimCommand command;
    QString error;
    if (SimCommand::Parse(line, command, error)) {
        std::string reason;
        switch (command.kind) {
            case SimCommand::Kind::Dpi:
                reason = target_.SimulateDpiStage(command.device, command.stage);
                break;
            case SimCommand::Kind::Plug:
                reason = target_.Plug(*command.device);
                break;
            case SimCommand::Kind::Unplug:
                reason = target_.Unplug(*command.device);
                break;
        }
        error = QString::fromStdString(reason);
    }
    Trace("sim control: %s -> %s", line.constData(),
          error.isEmpty() ? "ok" : error.toUtf8().constData());
    return error.isEmpty() ? QByteArray("ok") : "error: " + error.toUtf8();
}

void SimControlServer::OnReadable(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        QByteArray line = socket->readLine(kMaxLineBytes + 1);
        if (!line.endsWith('\n')) {
            socket->write("error: line too long\n");
            socket->disconnectFromServer();
            return;
        }
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        socket->write(Execute(line) + '\n');
    }
    if (socket->bytesAvailable() > kMaxLineBytes) {
        socket->write("error: line too long\n");
        socket->disconnectFromServer();
    }
}

}  // namespace brevak
