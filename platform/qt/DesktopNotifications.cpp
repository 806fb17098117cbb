/*
 * Posts notifications one at a time through sender_, which is either the caller's function or the
 * D-Bus call. Notify() sends at once when nothing is in flight and otherwise parks the request in
 * waiting_. The answer to each send stores the service's id in lastId_, clears inFlight_ and sends
 * what was parked, so the next request replaces the one on screen. These members have no lock, so
 * Notify() and the answers must run on one thread.
 */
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
    : DesktopNotifications(std::move(appName), {}, parent)
{
}

DesktopNotifications::DesktopNotifications(QString appName, Sender sender, QObject* parent)
    : QObject(parent), appName_(std::move(appName)), sender_(std::move(sender))
{
    // An empty Sender, which the two-argument constructor passes, selects the session bus.
    if (!sender_)
        sender_ = [this](const NotificationRequest& r, std::function<void(bool, uint)> done) {
            SendOverDBus(r, std::move(done));
        };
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
    // 999 gives -1 and 1000 stays 1000; 0 and negative values also become -1.
    return timeoutMs < kShortestTimeoutMs ? -1 : timeoutMs;
}

void DesktopNotifications::Notify(const QString& title, const QString& text, int timeoutMs)
{
    if (inFlight_) {
        // Overwrites a request already parked. The id stays 0 here because Send() takes lastId_ at
        // the moment of sending, when the pending answer has already updated it.
        waiting_ = NotificationRequest{title, text, timeoutMs, 0};
        return;
    }
    Send(title, text, timeoutMs);
}

void DesktopNotifications::Send(const QString& title, const QString& text, int timeoutMs)
{
    // Set before the call because a sender may answer at once; set afterwards, it would undo the
    // callback's reset and every later text would wait forever.
    inFlight_ = true;
    sender_({title, text, timeoutMs, lastId_}, [this](bool ok, uint id) {
        // A failed call keeps the old id, so the next notification still names the last one shown.
        if (ok)
            lastId_ = id;
        inFlight_ = false;
        if (waiting_) {
            // Copied out and cleared first: Send() may answer before it returns and enter this
            // callback again, which would otherwise find the same request and send it again.
            const NotificationRequest next = *waiting_;
            waiting_.reset();
            Send(next.title, next.text, next.timeoutMs);
        }
    });
}

void DesktopNotifications::SendOverDBus(const NotificationRequest& request,
                                        std::function<void(bool, uint)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Trace("No session bus for a notification: %s", qPrintable(request.text));
        // Even without a bus the answer must be given, or inFlight_ would stay set.
        done(false, 0);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    // The service's Notify signature fixes the order and D-Bus types of these arguments; hence the
    // uchar, which goes out as a byte where a plain int would not.
    call << appName_ << request.replacesId << QStringLiteral("input-mouse") << request.title
         << request.text << QStringList()
         << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)}}
         << ExpireTimeout(request.timeoutMs);
    // As a child of this object the watcher dies with it, so no answer reaches a destroyed
    // notifier.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done)](QDBusPendingCallWatcher* w) {
                QDBusPendingReply<uint> reply = *w;
                w->deleteLater();
                if (reply.isError()) {
                    Trace("Notification failed: %s", qPrintable(reply.error().message()));
                    done(false, 0);
                } else {
                    done(true, reply.value());
                }
            });
}

}  // namespace brevak
