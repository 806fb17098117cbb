// A peer of another user (nobody) that sends one text to a local socket; for the peer checks of
// the sockets that serve only their own user. Needs root.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

namespace brevak::test {

// The peer's exit status: 0 when the server closed without answering, 1 when it answered,
// 2 when it could not connect, 3 when it could not become nobody; -1 when it did not end
// within ten seconds. The server's events run meanwhile.
inline int SendAsOtherUser(const QString& socketPath, const char* text)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path);
    const std::size_t length = qstrlen(text);
    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls from here on: the parent has threads.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(2);
        if (::write(fd, text, length) < 0)
            ::_exit(0);  // already closed
        char answer[64];
        ::_exit(::read(fd, answer, sizeof answer) > 0 ? 1 : 0);
    }
    if (child < 0)
        return -1;
    int status = 0;
    const QDeadlineTimer deadline(10000);
    while (::waitpid(child, &status, WNOHANG) != child) {
        if (deadline.hasExpired()) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace brevak::test
