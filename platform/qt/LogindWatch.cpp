/*
 * Listens to the login manager for sleep, resume and session switches and reports each as
 * devicesMayHaveChanged() with a trace word. The constructor subscribes to both signals and then
 * asks, without blocking, which session this process belongs to. Until sessionPath_ is filled by
 * that answer, OnPropertiesChanged() accepts changes of any session; afterwards it drops those of
 * other sessions.
 */
#include "platform/qt/LogindWatch.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "platform/Trace.h"

namespace brevak {
namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

}  // namespace

LogindWatch::LogindWatch(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(bus)
{
    // On this path no lookup is made, so sessionLookupDone() is never emitted.
    if (!bus_.isConnected()) {
        Trace("No system bus: sleep and session switches are not watched.");
        return;
    }
    bus_.connect(kService, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
                 SLOT(OnPrepareForSleep(bool)));
    // Any session's path until the manager names ours.
    bus_.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                 SLOT(OnPropertiesChanged(QDBusMessage)));
    // Asked after subscribing, so a switch that happens while the answer is under way is still
    // reported.
    QDBusMessage lookup = QDBusMessage::createMethodCall(kService, kManagerPath, kManager,
                                                         QStringLiteral("GetSessionByPID"));
    lookup << static_cast<uint>(getpid());
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(lookup), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            Trace("Not in a login session (%s): every session switch counts.",
                  qPrintable(reply.error().message()));
        } else {
            sessionPath_ = reply.value().path();
        }
        // Emitted after sessionPath_ is set, so a slot can read SessionPath() at once.
        emit sessionLookupDone();
    });
}

void LogindWatch::OnPrepareForSleep(bool start)
{
    // Before sleep too: an upload that ends after the resume then remembers nothing.
    emit devicesMayHaveChanged(start ? QStringLiteral("sleep") : QStringLiteral("resume"));
}

void LogindWatch::OnPropertiesChanged(const QDBusMessage& message)
{
    const QList<QVariant> args = message.arguments();
    // The arguments are the interface name, the changed values and the names of invalidated
    // properties. The size is tested before any is indexed, and the interface filter drops changes
    // of the manager's other objects, such as seats and users.
    if (args.size() < 3 || args[0].toString() != kSession)
        return;
    // An empty path means the lookup is pending or failed, and then no sender is filtered out.
    if (!sessionPath_.isEmpty() && message.path() != sessionPath_)
        return;
    // The nested map arrives as a QDBusArgument, which qdbus_cast unpacks.
    const QVariantMap changed = qdbus_cast<QVariantMap>(args[1]);
    // An invalidated property comes by name without its value, so the report below can only say
    // that the session changed, not which way.
    const QStringList invalidated = args[2].toStringList();
    if (changed.contains(QStringLiteral("Active")))
        emit devicesMayHaveChanged(changed.value(QStringLiteral("Active")).toBool()
                                       ? QStringLiteral("session active")
                                       : QStringLiteral("session inactive"));
    else if (invalidated.contains(QStringLiteral("Active")))
        emit devicesMayHaveChanged(QStringLiteral("session changed"));
}

}  // namespace brevak
