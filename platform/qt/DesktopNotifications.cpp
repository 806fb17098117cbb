#include "platform/qt/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "platform/Trace.h"

namespace brevak {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

}  // namespace

DesktopNotifications::DesktopNotifications(QString appName, QObject* parent)
    : QObject(parent), appName_(std::move(appName))
{
}

bool DesktopNotifications::IsAvailable() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value();
}

int DesktopNotifications::ExpireTimeout(int timeoutMs)
{
    return timeoutMs < kShortestTimeoutMs ? -1 : timeoutMs;
}

void DesktopNotifications::Notify(const QString& title, const QString& text, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Trace("No session bus for a notification: %s", qPrintable(text));
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    call << appName_ << lastId_ << QStringLiteral("input-mouse") << title << text << QStringList()
         << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)}}
         << ExpireTimeout(timeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            Trace("Notification failed: %s", qPrintable(reply.error().message()));
        } else {
            lastId_ = reply.value();
        }
        w->deleteLater();
    });
}

}  // namespace brevak
