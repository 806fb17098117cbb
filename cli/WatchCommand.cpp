// watch: the running main program's events, one line each, for status bars and scripts.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

#include "cli/Cli.h"
#include "platform/qt/ManagerBus.h"

namespace brevak::cli {
namespace {

// Gives the map inside a D-Bus variant, whether it is still packed as a QDBusArgument or already a
// plain map. A value that is neither gives an empty map.
QVariantMap Unwrap(const QVariant& v)
{
    return v.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(v.value<QDBusArgument>())
                                         : v.toMap();
}

// Prints the events as they come, flushed at once: a status bar reads them from a pipe.
class EventPrinter : public QObject {
    Q_OBJECT
public:
    explicit EventPrinter(bool json) : json_(json) {}
    // Sets the list that the first device change is compared with. Without it, devices present
    // from the start would be announced as added.
    void SetDevices(QStringList devices) { devices_ = std::move(devices); }

    void Print(const QJsonObject& event, const QString& text)
    {
        // The compact form has no line breaks, so a script can read one JSON object per line.
        const QByteArray line = json_ ? QJsonDocument(event).toJson(QJsonDocument::Compact)
                                      : text.toUtf8();
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

public slots:
    // One slot serves all the connected signals and tells them apart by member name. The argument
    // count is tested before any argument is read; a signal that does not fit is ignored.
    void OnSignal(const QDBusMessage& m)
    {
        const QVariantList a = m.arguments();
        const QString name = m.member();
        if (name == QLatin1String("DpiStageChanged") && a.size() == 3) {
            Print({{"type", "dpi"},
                   {"variant", a[0].toString()},
                   {"stage", a[1].toInt()},
                   {"dpi", a[2].toInt()}},
                  QStringLiteral("dpi %1 stage %2 %3")
                      .arg(a[0].toString())
                      .arg(a[1].toUInt())
                      .arg(a[2].toUInt()));
        } else if (name == QLatin1String("ProfileSwitched") && a.size() == 2) {
            Print({{"type", "profile"}, {"line", a[0].toInt()}, {"name", a[1].toString()}},
                  QStringLiteral("profile %1 %2").arg(a[0].toUInt()).arg(a[1].toString()));
        } else if (name == QLatin1String("ApplyFinished") && a.size() == 2) {
            Print({{"type", "apply"}, {"ok", a[0].toBool()}, {"message", a[1].toString()}},
                  QStringLiteral("apply %1 %2")
                      .arg(a[0].toBool() ? "ok" : "failed", a[1].toString()));
        } else if (name == QLatin1String("PropertiesChanged") && a.size() >= 2) {
            // The arguments are the interface name, the changed values and the names of
            // invalidated properties. Just the values are used, and a change without Devices
            // prints nothing.
            const QVariantMap changed = Unwrap(a[1]);
            if (changed.contains(QStringLiteral("Devices")))
                OnDevices(changed.value(QStringLiteral("Devices")).toStringList());
        }
    }

private:
    // The property carries the whole list, so single events are worked out by comparison. Going
    // from A, B to B, C prints "device A removed" and then "device C added"; B gives no line.
    void OnDevices(const QStringList& now)
    {
        for (const QString& d : devices_)
            if (!now.contains(d))
                Print({{"type", "device"}, {"device", d}, {"connected", false}},
                      QStringLiteral("device %1 removed").arg(d));
        for (const QString& d : now)
            if (!devices_.contains(d))
                Print({{"type", "device"}, {"device", d}, {"connected", true}},
                      QStringLiteral("device %1 added").arg(d));
        // Replaced last, because both loops need the former list.
        devices_ = now;
    }

    bool json_;
    // The devices as last told to the reader.
    QStringList devices_;
};

}  // namespace

void CmdWatch(Cli& cli)
{
    if (!cli.Options().args.isEmpty()) {
        cli.Fail(kExitUsage, QStringLiteral("Usage: brevakctl watch [--json]"));
        return;
    }
    ManagerClient program;
    if (!program.Available()) {
        // The most exact reason wins: a refusal by the client, then a bus without the program,
        // then no bus at all.
        cli.Fail(kExitNoMouse,
                 !program.Refused().isEmpty() ? program.Refused()
                 : SessionBusConfigured()
                     ? QStringLiteral("The main program is not running on this session's bus.")
                     : QStringLiteral("There is no session bus: watch needs one to hear the main "
                                      "program."));
        return;
    }
    QDBusConnection& bus = program.Bus();
    EventPrinter printer(cli.Json());
    const QString service = QString::fromLatin1(kManagerService);
    const QString path = QString::fromLatin1(kManagerPath);
    // Listening before the state is read: nothing that happens in between is missed.
    for (const char* signal : {"DpiStageChanged", "ProfileSwitched", "ApplyFinished"})
        bus.connect(service, path, QString::fromLatin1(kManagerInterface),
                    QString::fromLatin1(signal), &printer, SLOT(OnSignal(QDBusMessage)));
    // PropertiesChanged belongs to the standard properties interface rather than the program's
    // own, so it needs a separate connection.
    bus.connect(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), &printer, SLOT(OnSignal(QDBusMessage)));
    const QStringList devices = program.Property(QStringLiteral("Devices")).toStringList();
    const QStringList names = program.Property(QStringLiteral("Profiles")).toStringList();
    const uint current = program.Property(QStringLiteral("CurrentProfile")).toUInt();
    const uint stage = program.Property(QStringLiteral("DpiStage")).toUInt();
    // Must be set before the event loop runs, so that the first change is compared with the same
    // list that the state line shows.
    printer.SetDevices(devices);
    // The state first: a status bar has something to show before the first event.
    const QString name = current > 0 ? names.value(static_cast<int>(current) - 1) : QString();
    printer.Print({{"type", "state"},
                   {"profile", static_cast<int>(current)},
                   {"name", name},
                   {"dpiStage", static_cast<int>(stage)},
                   {"devices", QJsonArray::fromStringList(devices)}},
                  QStringLiteral("state profile %1 %2 stage %3 devices %4")
                      .arg(current)
                      .arg(name)
                      .arg(stage)
                      .arg(devices.join(',')));

    // Until interrupted, or until the program ends (also if it ended while we started).
    QDBusServiceWatcher gone(service, bus, QDBusServiceWatcher::WatchForUnregistration);
    // The non-zero code lets the test below tell the program's end from an ordinary quit, which
    // returns 0 and reports no failure.
    QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, qApp,
                     [] { QCoreApplication::exit(1); });
    // The watcher exists before this check, so there is no gap: a program that ended earlier is
    // found here, a later end raises the signal. The check also keeps exec from being entered when
    // no such signal would come any more.
    if (!bus.interface()->isServiceRegistered(service) || QCoreApplication::exec() != 0)
        cli.Fail(kExitNoMouse, QStringLiteral("The main program ended."));
}

}  // namespace brevak::cli

#include "WatchCommand.moc"
