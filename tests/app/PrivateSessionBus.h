// A session bus of the test's own (dbus-run-session), so that nothing reaches the user's bus and
// libdbus never starts one by itself for a display.
#pragma once

#include <QProcess>
#include <QString>

namespace brevak::test {

class PrivateSessionBus {
public:
    // The services the bus starts (the accessibility bus launcher, say) get `environment`.
    explicit PrivateSessionBus(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        bus_.setProcessEnvironment(environment);
        // The daemon lives as long as the shell, which waits for the end of its input.
        bus_.start(QStringLiteral("dbus-run-session"),
                   {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("echo \"$DBUS_SESSION_BUS_ADDRESS\"; cat >/dev/null")});
        if (!bus_.waitForStarted(10000))
            return;
        while (!bus_.canReadLine() && bus_.waitForReadyRead(10000)) {
        }
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    }
    ~PrivateSessionBus()
    {
        bus_.closeWriteChannel();
        if (!bus_.waitForFinished(5000)) {
            bus_.kill();
            bus_.waitForFinished(5000);
        }
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when no bus could be started.
    const QString& Address() const { return address_; }

private:
    QProcess bus_;
    QString address_;
};

}  // namespace brevak::test
