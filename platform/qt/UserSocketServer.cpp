/*
 * Listens on a local socket and passes on connections from processes of the same user. Listen
 * examines the path, clears away what was left there and opens the server. After that, each new
 * connection has its peer's user id checked before accepted is emitted, and a refused one is
 * dropped without the owner hearing of it.
 */
#include "platform/qt/UserSocketServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/Trace.h"

namespace brevak {

// The socket's mode keeps others out already; the check also covers a socket whose mode was
// widened, and root connecting from another account.
bool PeerIsThisUser(qintptr socketDescriptor)
{
    // The kernel records these when the connection is made; a failed query counts as another user.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials,
                        &size) == 0 &&
           credentials.uid == ::getuid();
}

UserSocketServer::UserSocketServer(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this))
{
    connect(server_, &QLocalServer::newConnection, this, &UserSocketServer::OnNewConnection);
}

UserSocketServer::~UserSocketServer() = default;

bool UserSocketServer::Listen(const QString& path, bool refuseLive)
{
    if (path.isEmpty()) {
        error_ = QStringLiteral("no private runtime folder for the socket");
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat does not follow a symbolic link, so a link is refused as no socket even if it leads to
    // one.
    if (refuseLive && ::lstat(native.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error_ = QStringLiteral("%1 exists and is not a socket").arg(path);
            return false;
        }
        QLocalSocket probe;
        probe.connectToServer(path);
        // A leftover socket file has no listener and refuses the connection, so it falls through
        // to removal.
        if (probe.waitForConnected(500)) {
            error_ = QStringLiteral("another program already listens at %1").arg(path);
            return false;
        }
    }
    // Left behind by a run that crashed.
    QLocalServer::removeServer(path);
    server_->close();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        error_ = server_->errorString();
        Trace("Cannot listen on %s: %s", native.constData(), qPrintable(error_));
        return false;
    }
    ::chmod(native.constData(), 0600);
    error_.clear();
    return true;
}

void UserSocketServer::OnNewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            Trace("Refused a connection from another user on %s",
                  qPrintable(server_->fullServerName()));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Connected before the signal, so a socket that a handler aborts inside accepted is still
        // deleted.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        emit accepted(socket);
    }
}

}  // namespace brevak
