/*
 * Carries out one blocking exchange with the sim control socket: connect, send the command as a
 * line, read one answer line and split it into a success flag and a text, returning at the first
 * failure with its reason.
 */
#include "platform/qt/SimControlClient.h"

#include <QLocalSocket>

#include "platform/qt/SimControlServer.h"

namespace brevak {

SimControlReply SendSimCommand(const QString& command, const QString& path, int timeoutMs)
{
    // A line break inside would reach the server as two commands, while only the first answer is
    // read here.
    if (command.contains(QLatin1Char('\n')))
        return {false, QStringLiteral("a command is a single line")};
    const QString target = path.isEmpty() ? SimControlPath() : path;
    if (target.isEmpty())
        return {false, QStringLiteral("no private runtime folder for the sim control socket")};

    QLocalSocket socket;
    socket.connectToServer(target);
    if (!socket.waitForConnected(timeoutMs)) {
        return {false, QStringLiteral("no program with virtual devices is running (%1: %2)")
                           .arg(target, socket.errorString())};
    }
    socket.write(command.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return {false, QStringLiteral("cannot send to %1: %2").arg(target, socket.errorString())};
    // The answer may arrive in pieces; each wait gets the full timeout anew, so the total can
    // exceed timeoutMs.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return {false, QStringLiteral("no answer from %1").arg(target)};
    }
    const QString answer = QString::fromUtf8(socket.readLine()).trimmed();
    socket.disconnectFromServer();
    if (answer == QLatin1String("ok"))
        return {true, {}};
    if (answer.startsWith(QLatin1String("error: ")))
        return {false, answer.mid(7)};
    return {false, QStringLiteral("unexpected answer: %1").arg(answer)};
}

}  // namespace brevak
