/*
 * Finds the running main program on the session bus and sends it commands and property reads. The
 * ManagerClient constructor settles once whether the peer may be used: available_ is set only
 * after the bus, the name and its owner's uid have passed. Call and Property block, while
 * CallWaiting keeps an event loop running; TimedOut and ErrorKind then sort the replies. The free
 * functions ahead of it check for a bus, word a permission error and identify folders.
 */
#include "platform/qt/ManagerBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include "platform/qt/UdevRuleLocation.h"

namespace brevak {

// Looks for a bus address or a socket at $XDG_RUNTIME_DIR/bus without connecting, so a true result
// promises no working bus.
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
    // Both values go into one arg() call, which substitutes in a single pass: a "%2" inside a path
    // stays as it is.
    return QStringLiteral("The mouse is connected, but this user may not open it (permission "
                          "denied on %1). Install the udev rule with: %2")
        .arg(paths.join(QStringLiteral(", ")), UdevRuleCommand());
}

// Device and inode, as in "2049:77", so two spellings of a path or a symlink and its target
// compare equal. Empty when the path is empty or cannot be read by stat, which identifies no
// folder.
QString FolderIdentity(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1:%2")
        .arg(static_cast<qulonglong>(st.st_dev))
        .arg(static_cast<qulonglong>(st.st_ino));
}

// Without a configured bus, a connection name that was never opened gives a disconnected bus_, and
// sessionBus() is not called at all.
ManagerClient::ManagerClient()
    : bus_(SessionBusConfigured() ? QDBusConnection::sessionBus()
                                  : QDBusConnection(QStringLiteral("brevak-no-bus")))
{
    // Without a bus the commands work as they do without the program.
    if (!bus_.isConnected() || !bus_.interface())
        return;
    const QString name = QString::fromLatin1(kManagerService);
    // Nobody owning the name is the ordinary "not running" case, so refused_ stays empty; it is
    // filled only when an owner exists but is not accepted.
    if (!bus_.interface()->isServiceRegistered(name))
        return;
    // On a bus open to several users, another user's program could hold the name and would
    // read every command sent to it.
    const QDBusReply<uint> uid = bus_.interface()->serviceUid(name);
    // An owner that cannot be identified is refused like a foreign one.
    if (!uid.isValid()) {
        refused_ = QStringLiteral("the owner of %1 on the session bus cannot be told (%2)")
                       .arg(name, uid.error().message());
        return;
    }
    if (uid.value() != ::getuid()) {
        refused_ = QStringLiteral("%1 on the session bus belongs to another user (uid %2); "
                                  "nothing was sent to it")
                       .arg(name)
                       .arg(uid.value());
        return;
    }
    available_ = true;
}

QVariant ManagerClient::Property(const QString& name, QString* error)
{
    QDBusMessage m = QDBusMessage::createMethodCall(
        QString::fromLatin1(kManagerService), QString::fromLatin1(kManagerPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    m << QString::fromLatin1(kManagerInterface) << name;
    // Without this the bus could start a program just to answer the read.
    m.setAutoStartService(false);
    const QDBusMessage reply = bus_.call(m, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (error)
            *error = reply.errorMessage();
        return {};
    }
    // Get wraps its result in a D-Bus variant, which is unwrapped here; a failed read returns an
    // invalid QVariant instead.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

namespace {

QDBusMessage MethodCall(const QString& interface, const QString& method, const QVariantList& args)
{
    // An empty interface stands for the manager's own.
    QDBusMessage m = QDBusMessage::createMethodCall(
        QString::fromLatin1(kManagerService), QString::fromLatin1(kManagerPath),
        interface.isEmpty() ? QString::fromLatin1(kManagerInterface) : interface, method);
    m.setArguments(args);
    m.setAutoStartService(false);
    return m;
}

}  // namespace

QDBusMessage ManagerClient::Call(const QString& method, const QVariantList& args, int timeoutMs,
                                 const QString& interface)
{
    return bus_.call(MethodCall(interface, method, args), QDBus::Block, timeoutMs);
}

// Events of the calling thread are handled during the wait, so other slots can run before this
// returns.
QDBusMessage ManagerClient::CallWaiting(const QString& interface, const QString& method,
                                        const QVariantList& args, int timeoutMs,
                                        const std::function<void(int elapsedMs)>& tick)
{
    QDBusPendingCall call = bus_.asyncCall(MethodCall(interface, method, args), timeoutMs);
    QDBusPendingCallWatcher watcher(call);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QElapsedTimer since;
    since.start();
    QTimer timer;
    timer.setInterval(1000);
    QObject::connect(&timer, &QTimer::timeout, &loop,
                     [&] { tick(static_cast<int>(since.elapsed())); });
    // An empty tick must not be called, as std::function would throw, so the timer then stays off.
    // Otherwise it fires about once a second with the elapsed milliseconds.
    if (tick)
        timer.start();
    // A call that has already finished needs no loop.
    if (!call.isFinished())
        loop.exec();
    return call.reply();
}

bool ManagerClient::TimedOut(const QDBusMessage& reply)
{
    // NoReply also arrives when the peer leaves the bus before answering, so true does not tell
    // whether the command was carried out.
    return reply.type() == QDBusMessage::ErrorMessage &&
           (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
}

QString ManagerClient::ErrorKind(const QDBusMessage& reply)
{
    const QString prefix = QString::fromLatin1(kManagerErrorPrefix);
    if (reply.type() != QDBusMessage::ErrorMessage || !reply.errorName().startsWith(prefix))
        return {};
    // Only the part after the prefix is returned: the prefix followed by "Busy" gives "Busy".
    // Errors from the bus itself give an empty string.
    return reply.errorName().mid(prefix.size());
}

}  // namespace brevak
