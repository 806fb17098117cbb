/*
 * Turns texts into Notify calls on the session bus, one at a time. Notify gates on two flags: a
 * missing service drops the text, a call in flight parks it in waiting_. Otherwise Send passes it
 * to sender_, by default SendOverDBus, whose completion callback stores the id, marks a missing
 * service and then sends the parked text. A sender may complete at once or later, so state is set
 * before it is called. The mark is lifted by OnServiceAppeared, which the bus watcher calls.
 */
#include "platform/qt/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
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
    // An empty sender selects the D-Bus one. An injected sender never sets
    // lastFailureMeansNoService_, so its failures don't mark the service missing.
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
    // Asks who is registered now: a service the bus could start on demand but has not started yet
    // counts as absent.
    return bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value();
}

int DesktopNotifications::ExpireTimeout(int timeoutMs)
{
    // 999 gives -1 and 1000 stays 1000. A 0 also becomes -1, since the service would take 0 as
    // "never expires".
    return timeoutMs < kShortestTimeoutMs ? -1 : timeoutMs;
}

bool DesktopNotifications::MeansNoService(const QString& errorName)
{
    // The bus's own answers for a name nobody owns and that it could not (or may not) start.
    static const QStringList kNoService = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.TimedOut"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
        QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
    };
    // Spawn errors form a family, so they match by prefix; the others must match exactly. An error
    // outside both, such as InvalidArgs, returns false and the next text is tried as usual.
    return kNoService.contains(errorName) ||
           errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

void DesktopNotifications::Notify(const QString& title, const QString& text, int timeoutMs)
{
    if (serviceMissing_) {
        Trace("Not shown (no notification service): %s", qPrintable(text));
        return;
    }
    if (inFlight_) {
        // Overwrites an earlier waiting text: with A in flight, B then C leaves only C. The 0 is a
        // placeholder, as Send fills in lastId_ when the text really goes out.
        waiting_ = NotificationRequest{title, text, timeoutMs, 0};
        return;
    }
    Send(title, text, timeoutMs);
}

void DesktopNotifications::Send(const QString& title, const QString& text, int timeoutMs)
{
    // Both flags are set before sender_ runs, because it may call back before returning; setting
    // inFlight_ afterwards would leave it true for good.
    inFlight_ = true;
    lastFailureMeansNoService_ = false;
    sender_({title, text, timeoutMs, lastId_}, [this](bool ok, uint id) {
        // A failure keeps the old id, so the next text still replaces the last notification that
        // was shown.
        if (ok)
            lastId_ = id;
        inFlight_ = false;
        if (!ok && lastFailureMeansNoService_)
            MarkServiceMissing();
        // Runs after the missing mark is set, and goes through Notify, so a parked text is dropped
        // when the service is gone. It is copied and cleared first because Notify can send at once
        // and re-enter this callback.
        if (waiting_) {
            const NotificationRequest next = *waiting_;
            waiting_.reset();
            Notify(next.title, next.text, next.timeoutMs);
        }
    });
}

void DesktopNotifications::MarkServiceMissing()
{
    if (serviceMissing_)
        return;
    serviceMissing_ = true;
    // Asking at every announcement would have the bus try to start a service each time.
    Trace("No notification service on the session bus; none is asked for until one appears.");
    WatchForService();
}

void DesktopNotifications::WatchForService()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // One watcher serves the object's whole life, however often the service goes and returns.
    if (watching_ || !bus.isConnected())
        return;
    watching_ = true;
    // The bus tells when the name gets an owner: nothing is asked meanwhile.
    auto* watcher = new QDBusServiceWatcher(QString::fromLatin1(kService), bus,
                                            QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &DesktopNotifications::OnServiceAppeared);
}

void DesktopNotifications::OnServiceAppeared()
{
    if (!serviceMissing_)
        return;
    // Texts dropped meanwhile are not sent again; the next Notify reaches the bus.
    serviceMissing_ = false;
    Trace("A notification service appeared on the session bus.");
}

void DesktopNotifications::SendOverDBus(const NotificationRequest& request,
                                        std::function<void(bool, uint)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Trace("No session bus for a notification: %s", qPrintable(request.text));
        // Set before done(), which reads it to decide whether to mark the service missing.
        lastFailureMeansNoService_ = true;
        done(false, 0);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    // Order and types follow the Notify signature: replaces_id is unsigned and urgency must be a
    // byte, hence the uchar; a plain int would travel as another D-Bus type.
    call << appName_ << request.replacesId << QStringLiteral("input-mouse") << request.title
         << request.text << QStringList()
         << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)}}
         << ExpireTimeout(request.timeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, done = std::move(done)](QDBusPendingCallWatcher* w) {
                QDBusPendingReply<uint> reply = *w;
                w->deleteLater();
                if (reply.isError()) {
                    Trace("Notification failed: %s", qPrintable(reply.error().message()));
                    lastFailureMeansNoService_ = MeansNoService(reply.error().name());
                    done(false, 0);
                } else {
                    done(true, reply.value());
                }
            });
}

}  // namespace brevak
