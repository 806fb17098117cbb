// A local socket server for this user alone: the socket is 0600 and a connection from another
// user id is closed unanswered. The request channel and the sim control socket listen with it.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace brevak {

// Whether the peer of a connected local socket runs as this process's user.
bool PeerIsThisUser(qintptr socketDescriptor);

class UserSocketServer : public QObject {
    Q_OBJECT
public:
    explicit UserSocketServer(QObject* parent = nullptr);
    ~UserSocketServer() override;

    // Listens at `path`. A socket file left by a crashed run is replaced. With `refuseLive`, a
    // path where another program answers, or a file that is no socket, is refused; without,
    // the caller holds a lock that makes any socket there a leftover.
    bool Listen(const QString& path, bool refuseLive);
    QString errorString() const { return error_; }

signals:
    // A connection from this user; the socket is parented to the server and deleted when the
    // peer disconnects.
    void accepted(QLocalSocket* socket);

private:
    void OnNewConnection();

    QLocalServer* server_;
    QString error_;
};

}  // namespace brevak
