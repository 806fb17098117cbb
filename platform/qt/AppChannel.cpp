/*
 * Passes one-line requests between this user's programs over a local socket. On the server,
 * OnReadable splits the bytes into lines, parses and acknowledges them, then hands them to Deliver
 * or, before SetReady(true), to pending_. Deliver emits a signal or runs the show handler and
 * answers a show a second time. The senders block: SendAppRequest waits for the first answer,
 * SendShowRequest also for the second.
 */
#include "platform/qt/AppChannel.h"

#include <QDir>
#include <QLocalSocket>

#include "platform/Trace.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/UserSocketServer.h"

namespace brevak {

namespace {

// Leaves room for the longest valid request: "show " (5) plus a 255-byte token plus "\r\n" makes
// 262 bytes.
constexpr qsizetype kMaxLine = 300;
// A refusal carries a whole message.
constexpr qsizetype kMaxOutcomeLine = 16384;
constexpr qsizetype kMaxToken = 255;

// Bytes from 0x80 up fail whether char is signed or not: as negative values they miss the first
// test, as positive ones the second.
bool IsTokenByte(char c)
{
    return c > ' ' && c < 0x7F;
}

}  // namespace

QString AppChannelPath(const QString& folder)
{
    const QString dir = folder.isEmpty() ? UserRuntimeDirectory() : folder;
    if (dir.isEmpty())
        return {};
    return QDir(dir).filePath(QString::fromLatin1(kAppChannelName));
}

// Matching is exact and case-sensitive, and `out` is left alone on failure. "show " with nothing
// after the blank is refused; a show without a token has no blank.
bool AppRequest::Parse(const QByteArray& line, AppRequest& out)
{
    if (line == "quit") {
        out = {Kind::Quit, {}};
        return true;
    }
    if (line == "show") {
        out = {Kind::Show, {}};
        return true;
    }
    if (line == "written") {
        out = {Kind::DevicesWritten, {}};
        return true;
    }
    if (!line.startsWith("show "))
        return false;
    // The token ends up in the environment of this process: only plain printable bytes pass.
    const QByteArray token = line.mid(5);
    if (token.isEmpty() || token.size() > kMaxToken)
        return false;
    for (char c : token)
        if (!IsTokenByte(c))
            return false;
    out = {Kind::Show, token};
    return true;
}

QByteArray AppRequest::ToLine() const
{
    if (kind == Kind::Quit)
        return "quit";
    if (kind == Kind::DevicesWritten)
        return "written";
    return activationToken.isEmpty() ? QByteArray("show") : "show " + activationToken;
}

AppChannelServer::AppChannelServer(QObject* parent)
    : QObject(parent), server_(new UserSocketServer(this))
{
    connect(server_, &UserSocketServer::accepted, this, &AppChannelServer::OnAccepted);
}

AppChannelServer::~AppChannelServer() = default;

bool AppChannelServer::Listen(const QString& path)
{
    // The caller holds the single-instance lock: a socket at the path is a leftover.
    return server_->Listen(path, false);
}

QString AppChannelServer::errorString() const
{
    return server_->errorString();
}

// ready_ is read again on each round because a handler run by Deliver may call SetReady(false).
// Each entry is taken off the list before delivery, so a nested call does not deliver it twice.
void AppChannelServer::SetReady(bool ready)
{
    ready_ = ready;
    while (ready_ && !pending_.isEmpty()) Deliver(pending_.takeFirst());
}

void AppChannelServer::OnAccepted(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
    // Data that came in before the connect above raises no new readyRead, so it is read here.
    if (socket->bytesAvailable() > 0)
        OnReadable(socket);
}

void AppChannelServer::OnReadable(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        // At most 301 bytes, that is 300 plus the line break; a longer line therefore comes back
        // without its '\n'.
        QByteArray line = socket->readLine(kMaxLine + 1);
        if (!line.endsWith('\n')) {
            socket->write("error: line too long\n");
            socket->disconnectFromServer();
            return;
        }
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        AppRequest request;
        if (!AppRequest::Parse(line, request)) {
            socket->write("error: unknown request\n");
            continue;
        }
        // Sent before the request is handled, since handling may take long or quit the program,
        // and SendShowRequest expects "ok" ahead of the outcome.
        socket->write("ok\n");
        socket->flush();
        if (ready_) {
            Deliver({request, socket});
        } else {
            pending_.append({request, socket});
        }
    }
    // What is left has no line break yet; a sender that never ends its line would otherwise keep
    // filling the buffer.
    if (socket->bytesAvailable() > kMaxLine) {
        socket->write("error: line too long\n");
        socket->disconnectFromServer();
    }
}

void AppChannelServer::Deliver(const Pending& pending)
{
    const AppRequest& request = pending.request;
    if (request.kind == AppRequest::Kind::Quit) {
        emit quitRequested();
        return;
    }
    if (request.kind == AppRequest::Kind::DevicesWritten) {
        emit devicesWritten();
        return;
    }
    QString refusal;
    if (showHandler_) {
        refusal = showHandler_(request.activationToken);
    } else {
        emit showRequested(request.activationToken);
    }
    // The sender may have given up waiting; then nobody is told.
    if (QLocalSocket* socket = pending.from) {
        // Base64 keeps a reason with line breaks on one line: "No" travels as "refused Tm8=".
        socket->write(refusal.isEmpty() ? QByteArray("shown\n")
                                        : "refused " + refusal.toUtf8().toBase64() + '\n');
        socket->flush();
    }
}

namespace {

// Connects to the channel at `path` and writes the request's line; false when either fails.
bool SendLine(QLocalSocket& socket, const QString& path, const AppRequest& request, int timeoutMs)
{
    if (path.isEmpty())
        return false;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request.ToLine() + '\n');
    return socket.waitForBytesWritten(timeoutMs);
}

}  // namespace

// timeoutMs bounds each wait by itself (connecting, writing, every read), so the whole call can
// take longer.
bool SendAppRequest(const QString& path, const AppRequest& request, int timeoutMs)
{
    QLocalSocket socket;
    if (!SendLine(socket, path, request, timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine(kMaxLine).trimmed() == "ok";
}

bool SendShowRequest(const QString& path, const AppRequest& request, int timeoutMs,
                     int outcomeTimeoutMs, QString& refusal)
{
    refusal.clear();
    QLocalSocket socket;
    if (!SendLine(socket, path, request, timeoutMs))
        return false;
    const auto readLine = [&](int waitMs, QByteArray& line) {
        // Buffered data is checked before waiting: "ok" and the outcome may arrive together, and
        // then no further readyRead comes for the second line.
        while (!socket.canReadLine()) {
            if (socket.bytesAvailable() > kMaxOutcomeLine || !socket.waitForReadyRead(waitMs))
                return false;
        }
        line = socket.readLine(kMaxOutcomeLine).trimmed();
        return true;
    };
    QByteArray line;
    if (!readLine(timeoutMs, line) || line != "ok")
        return false;
    // Taken: what follows only adds the reason of a refusal.
    if (readLine(outcomeTimeoutMs, line) && line.startsWith("refused "))
        refusal = QString::fromUtf8(QByteArray::fromBase64(line.mid(8)));
    // A missing outcome is no failure: after a timeout `refusal` is empty, just as when the window
    // was shown.
    return true;
}

}  // namespace brevak
