/*
 * Finds out why the mouse can or cannot be used, one check at a time. Each check takes the shared
 * DoctorContext and gives back a DoctorResult: whether it passed, what was seen and, on failure, a
 * fix in words. The order in DoctorCheckList counts: Devices makes the session search, and Access
 * and Session then read the denied paths from the same DeviceLink without searching themselves.
 * The checks on the rule file, the session bus, the main program and the desktop do not use the
 * link.
 */
#include "cli/DoctorChecks.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/DeviceView.h"
#include "cli/ShippedUdevRule.h"
#include "device/DeviceIds.h"
#include "cli/FocusBackendWords.h"
#include "platform/fs/DataFolder.h"
#include "platform/hid/NodeAccess.h"
#include "platform/pointer/PointerBackends.h"
#include "platform/qt/ManagerBus.h"
#include "platform/qt/UdevRuleLocation.h"

namespace brevak::cli {
namespace {

// udev runs rule files in the order of their names, and a uaccess tag has to be set before
// systemd's 73-seat-late.rules acts on it, so the number in front matters.
constexpr const char* kRuleName = "70-brevak.rules";

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Access and UdevRule put their own opening words in front of this text, so it has to read on from
// a colon.
QString RuleFix()
{
    return QStringLiteral("%1 (the rules are reloaded and the present devices re-checked, so "
                          "no reboot is needed; unplugging and plugging the devices does the "
                          "same)")
        .arg(UdevRuleCommand());
}

DoctorResult Devices(DoctorContext& c)
{
    // The session searches only once, so this call costs nothing if the devices were looked for
    // before.
    c.session.FindDevices();
    DeviceLink& link = c.session.Link();
    const std::vector<HidInterfaceInfo> all = c.session.Hid().Enumerate();
    QStringList found;
    for (uint16_t productId : {kProduct10800, kProduct3360, kProductPad}) {
        const bool connected = productId == kProductPad
                                   ? link.PadConnected()
                                   : link.IsConnected(productId == kProduct10800
                                                          ? MouseVariant::Mouse10800
                                                          : MouseVariant::Mouse3360);
        if (!connected)
            continue;
        // The link says what is connected, the enumeration gives firmware number and path. If no
        // interface matches, for instance after an unplug in between, the entry shows firmware
        // 0x0000 and no path.
        const HidInterfaceInfo* i = InterfaceOf(all, productId);
        found << QStringLiteral("%1 firmware 0x%2 %3")
                     .arg(QLatin1String(VariantName(productId)), Hex4(i ? i->versionNumber : 0),
                          i ? Q(i->path) : QString());
    }
    DoctorResult r;
    // A mouse is what counts: a pad alone appears in the detail, yet the check fails.
    r.ok = link.IsConnected(MouseVariant::Mouse10800) || link.IsConnected(MouseVariant::Mouse3360);
    r.detail = found.isEmpty() ? QStringLiteral("no mouse or pad found") : found.join(", ");
    if (!r.ok)
        r.fix = link.PermissionDeniedPaths().empty()
                    ? QStringLiteral("Connect the mouse (or try --simulate for the virtual "
                                     "devices)")
                    : QStringLiteral("The mouse is there but may not be opened: see access");
    return r;
}

DoctorResult Access(DoctorContext& c)
{
    DoctorResult r;
    const std::vector<HidInterfaceInfo> all = c.session.Hid().Enumerate();
    QStringList denied;
    for (const std::string& path : c.session.Link().PermissionDeniedPaths()) {
        // The link holds bare paths, so the product is looked up by path. A node that the
        // enumeration no longer has keeps id 0, for which VariantName gives an empty word.
        uint16_t productId = 0;
        for (const HidInterfaceInfo& i : all)
            if (i.path == path)
                productId = i.productId;
        const NodeAccess a = InspectNode(path);
        // The mode is printed in octal with four places, so a value of 384 reads 0600, as chmod
        // takes it.
        denied << QStringLiteral("%1 (%2) owner %3:%4 mode %5, %6")
                      .arg(Q(path), QLatin1String(VariantName(productId)), Q(a.owner), Q(a.group))
                      .arg(a.mode, 4, 8, QLatin1Char('0'))
                      .arg(a.userAcl ? QStringLiteral("an ACL entry for you")
                                     : QStringLiteral("no ACL entry for you"));
    }
    // Nothing denied is a pass, also when no device is connected at all.
    r.ok = denied.isEmpty();
    r.detail = r.ok ? QStringLiteral("this user may open every node of the devices")
                    : QStringLiteral("may not open ") + denied.join("; ");
    if (!r.ok)
        r.fix = QStringLiteral("Install the udev rule: ") + RuleFix();
    return r;
}

DoctorResult UdevRule(DoctorContext&)
{
    DoctorResult r;
    // The first folder that has the file decides. The folders stand in udev's own order of
    // precedence, where a file in /etc hides one of the same name further down.
    for (const QString& folder : UdevRuleFolders()) {
        const QString path = folder + "/" + kRuleName;
        if (!QFileInfo::exists(path))
            continue;
        QFile file(path);
        // A file that exists but cannot be read gets its own flag and fix, since installing the
        // rule again is not the advice here.
        if (!file.open(QIODevice::ReadOnly)) {
            r.ok = false;
            r.unreadable = true;
            r.detail = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
            r.fix = QStringLiteral("Make it readable: sudo chmod 644 ") + path;
            return r;
        }
        // The comparison is byte for byte, so even an edited comment or line ending counts as
        // different.
        const bool same = file.readAll() == QByteArray(kShippedUdevRule);
        r.ok = same;
        r.detail = same ? QStringLiteral("%1, as shipped").arg(path)
                        : QStringLiteral("%1 differs from the shipped rule").arg(path);
        if (!same)
            r.fix = QStringLiteral("Replace it with the shipped one: ") + RuleFix();
        return r;
    }
    r.ok = false;
    r.detail = QStringLiteral("%1 is in none of %2")
                   .arg(QLatin1String(kRuleName), UdevRuleFolders().join(", "));
    r.fix = QStringLiteral("Install it: ") + RuleFix();
    return r;
}

// uaccess gives the device nodes to the user whose session is active at the seat, so logind is
// asked about the caller's own session, which it offers under the name "auto".
DoctorResult Session(DoctorContext& c)
{
    DoctorResult r;
    QDBusConnection system = QDBusConnection::systemBus();
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.login1", "/org/freedesktop/login1/session/auto",
        "org.freedesktop.DBus.Properties", "GetAll");
    call << QStringLiteral("org.freedesktop.login1.Session");
    // Without a system bus an empty message stands in for the reply. It is not of type
    // ReplyMessage, so it ends in the same branch as an error or a timeout after 5000 ms.
    const QDBusMessage reply =
        system.isConnected() ? system.call(call, QDBus::Block, 5000) : QDBusMessage();
    bool active = false;
    QString why;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        const QVariantMap props = qdbus_cast<QVariantMap>(reply.arguments().first());
        const bool remote = props.value("Remote").toBool();
        const QString seat = props.value("Seat").isValid()
                                 ? qdbus_cast<QString>(props.value("Seat").value<QDBusArgument>())
                                 : QString();
        // A remote session may be active as well but has no seat, so it does not count.
        active = props.value("Active").toBool() && !remote;
        why = active ? QStringLiteral("an active local session")
              : remote ? QStringLiteral("a remote session (uaccess gives nothing to it)")
                       : QStringLiteral("a session that is not active at its seat");
    } else {
        why = QStringLiteral("no logind session (logind not reachable on the system bus)");
    }
    // Without a seat, uaccess gives nothing; that matters only when a node is closed to us.
    const bool needed = !c.session.Link().PermissionDeniedPaths().empty();
    // A remote login with no denied node passes; the same login with one denied node fails and
    // gets the uaccess remark.
    r.ok = active || !needed;
    r.detail = why + (active || !needed ? QString()
                                        : QStringLiteral(", which the udev rule's uaccess needs"));
    if (!r.ok)
        r.fix = QStringLiteral(
            "Log in at the seat rather than remotely; on a system without logind, give a group "
            "the nodes instead: a rule SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"04d9\", "
            "GROUP=\"plugdev\", MODE=\"0660\" in /etc/udev/rules.d/70-brevak-group.rules, then "
            "sudo usermod -aG plugdev $USER and log in again");
    return r;
}

DoctorResult Bus(DoctorContext&)
{
    DoctorResult r;
    const bool set = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    const bool connected = QDBusConnection::sessionBus().isConnected();
    // Having no bus address and no bus is a valid way to run, as in a plain console. Only an
    // address that is set but does not answer is a failure.
    r.ok = connected || !set;
    r.detail = connected ? QStringLiteral("session bus reachable")
               : set     ? QStringLiteral("the session bus named in DBUS_SESSION_BUS_ADDRESS "
                                          "does not answer")
                         : QStringLiteral("no session bus: brevakctl works on the files alone");
    if (!r.ok)
        r.fix = QStringLiteral("Run brevakctl inside the desktop session");
    return r;
}

DoctorResult Program(DoctorContext& c)
{
    DoctorResult r;
    ManagerClient program;
    // No running program is not reported as a fault; `ok` stays as DoctorResult sets it.
    if (!program.Available()) {
        r.detail = QStringLiteral("no main program on the session bus");
        return r;
    }
    const QString theirs = program.Property(QStringLiteral("DataFolder")).toString();
    const QString ours = QString::fromStdString(ResolveDataFolder(c.options.dataDir.toStdString()));
    // An empty identity of our own folder must not match, or two unknown folders would pass for
    // the same one.
    const bool same = !FolderIdentity(ours).isEmpty() && FolderIdentity(theirs) == FolderIdentity(ours);
    const QDBusReply<uint> uid =
        program.Bus().interface()->serviceUid(QStringLiteral("org.brevak.Manager1"));
    // Only the owner decides the result; a program on another data folder is just named in the
    // detail. A failed uid query counts as not ours.
    const bool mine = uid.isValid() && uid.value() == ::getuid();
    r.ok = mine;
    r.detail = QStringLiteral("a main program runs on %1%2")
                   .arg(same ? QStringLiteral("this data folder") : theirs,
                        mine ? QString()
                             : QStringLiteral(", but the service belongs to uid %1")
                                   .arg(uid.isValid() ? uid.value() : 0));
    if (!r.ok)
        r.fix = QStringLiteral("End the other user's program; brevakctl talks only to your own");
    return r;
}

// Purely a report: it sets the detail and leaves `ok` and the fix alone, as PointerBackend does.
DoctorResult FocusBackend(DoctorContext&)
{
    DoctorResult r;
    const auto [backend, status] = FocusBackendWords();
    r.detail = QStringLiteral("%1: %2").arg(backend, status);
    return r;
}

DoctorResult PointerBackend(DoctorContext&)
{
    DoctorResult r;
    // There is no default branch, so a new backend kind needs a case here or its detail stays
    // empty.
    switch (ChoosePointerBackend(PointerDesktop::Detect())) {
        case PointerBackendKind::GSettings:
            r.detail = QStringLiteral("gsettings");
            break;
        case PointerBackendKind::Kde:
            r.detail = QStringLiteral("kde");
            break;
        case PointerBackendKind::X11:
            r.detail = QStringLiteral("x11");
            break;
        case PointerBackendKind::None:
            r.detail = QStringLiteral("none: the pointer settings are left to the desktop");
            break;
    }
    return r;
}

}  // namespace

const QStringList& UdevRuleFolders()
{
    // Built on the first call and kept for the whole run, so the reference stays valid. The order
    // is what UdevRule searches by.
    static const QStringList folders = {
        "/etc/udev/rules.d", "/run/udev/rules.d", "/usr/local/lib/udev/rules.d",
        "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
    return folders;
}

const std::vector<DoctorCheck>& DoctorCheckList()
{
    // Devices has to stay ahead of Access and Session, which would otherwise read the link before
    // any search. The flag is true for the four checks that bear on finding and opening the
    // devices and false for the rest.
    static const std::vector<DoctorCheck> checks = {
        {"devices", true, Devices},
        {"access", true, Access},
        {"udev-rule", true, UdevRule},
        {"session", true, Session},
        {"bus", false, Bus},
        {"program", false, Program},
        {"focus-backend", false, FocusBackend},
        {"pointer-backend", false, PointerBackend},
    };
    return checks;
}

}  // namespace brevak::cli
