// The login manager's word (org.freedesktop.login1 on the system bus) that the devices may hold
// something else than this program sent them: a sleep and resume, or this session losing or
// regaining the seat (a user switch: another program may have written the mouse meanwhile).
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusMessage;

namespace brevak {

class LogindWatch : public QObject {
    Q_OBJECT
public:
    // Watches on `bus`: the system bus in the program, a private bus in tests. Without a login
    // manager nothing is ever reported.
    explicit LogindWatch(QDBusConnection bus, QObject* parent = nullptr);

    // The session object watched for "Active"; empty until the manager named this process's
    // session, and then every session's changes count (the safe side).
    QString SessionPath() const { return sessionPath_; }

signals:
    // `why` is a short trace word: "sleep", "resume", "session inactive", "session active".
    void devicesMayHaveChanged(const QString& why);
    // The manager answered the session lookup (found or not).
    void sessionLookupDone();

private slots:
    void OnPrepareForSleep(bool start);
    void OnPropertiesChanged(const QDBusMessage& message);

private:
    QDBusConnection bus_;
    QString sessionPath_;
};

}  // namespace brevak
