#include "platform/qt/ManagerBus.h"

#include <sys/stat.h>

#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QFile>

#include "device/DeviceIds.h"

namespace brevak {

bool SessionBusConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    return !runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &st) == 0 &&
           S_ISSOCK(st.st_mode);
}

QString MouseDeniedWords(const QStringList& paths)
{
    return QStringLiteral("The mouse is connected, but this user may not open it (permission "
                          "denied on %1). Install the udev rule with: %2")
        .arg(paths.join(QStringLiteral(", ")), QLatin1String(kUdevRuleCommand));
}

QString FolderIdentity(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1:%2")
        .arg(static_cast<qulonglong>(st.st_dev))
        .arg(static_cast<qulonglong>(st.st_ino));
}

ManagerClient::ManagerClient()
    : bus_(SessionBusConfigured() ? QDBusConnection::sessionBus()
                                  : QDBusConnection(QStringLiteral("brevak-no-bus")))
{
    // Without a bus the commands work as they do without the program.
    if (!bus_.isConnected() || !bus_.interface())
        return;
    available_ = bus_.interface()->isServiceRegistered(QString::fromLatin1(kManagerService));
}

QVariant ManagerClient::Property(const QString& name, QString* error)
{
    QDBusMessage m = QDBusMessage::createMethodCall(
        QString::fromLatin1(kManagerService), QString::fromLatin1(kManagerPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    m << QString::fromLatin1(kManagerInterface) << name;
    m.setAutoStartService(false);
    const QDBusMessage reply = bus_.call(m, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (error)
            *error = reply.errorMessage();
        return {};
    }
    return reply.arguments().first().value<QDBusVariant>().variant();
}

QDBusMessage ManagerClient::Call(const QString& method, const QVariantList& args, int timeoutMs)
{
    QDBusMessage m = QDBusMessage::createMethodCall(
        QString::fromLatin1(kManagerService), QString::fromLatin1(kManagerPath),
        QString::fromLatin1(kManagerInterface), method);
    m.setArguments(args);
    m.setAutoStartService(false);
    return bus_.call(m, QDBus::Block, timeoutMs);
}

QString ManagerClient::ErrorKind(const QDBusMessage& reply)
{
    const QString prefix = QString::fromLatin1(kManagerErrorPrefix);
    if (reply.type() != QDBusMessage::ErrorMessage || !reply.errorName().startsWith(prefix))
        return {};
    return reply.errorName().mid(prefix.size());
}

}  // namespace brevak
