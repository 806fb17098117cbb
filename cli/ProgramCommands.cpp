// devices, quit and sim: the commands about devices and the running main program.
#include <QFile>
#include <QJsonArray>

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "cli/DeviceView.h"
#include "cli/SessionStart.h"
#include "device/DeviceIds.h"
#include "platform/fs/DataFolderLock.h"
#include "platform/qt/AppChannel.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/SimControlClient.h"
#include "platform/qt/SimControlServer.h"
#include "platform/qt/UdevRuleLocation.h"

namespace brevak::cli {
namespace {

// How long `quit` waits for the end: a real upload takes a few seconds.
constexpr std::chrono::milliseconds kQuitWait{30000};

}  // namespace

// Brings together three views of the hardware: what the link found, the raw interface list, and
// the paths the link was denied. Each fact goes both into the JSON object and into the text.
// Finding no device is only said in the text; it is not reported as a failure.
void CmdDevices(Cli& cli)
{
    if (!cli.Options().args.isEmpty()) {
        cli.Fail(kExitUsage, QStringLiteral("Usage: brevakctl devices"));
        return;
    }
    CliSession s(cli.Options());
    s.FindDevices();
    DeviceLink& link = s.Link();
    // One list serves the lookups and the denied paths below. It is fetched apart from
    // FindDevices, so a device unplugged in between can be connected for the link and yet missing
    // here.
    const std::vector<HidInterfaceInfo> all = s.Hid().Enumerate();

    QJsonArray devices;
    QString text;
    const struct {
        bool connected;
        uint16_t productId;
    } found[] = {{link.IsConnected(MouseVariant::Mouse10800), kProduct10800},
                 {link.IsConnected(MouseVariant::Mouse3360), kProduct3360},
                 {link.PadConnected(), kProductPad}};
    for (const auto& f : found) {
        if (!f.connected)
            continue;
        // Null when the list has no interface for this product: the entry is still shown, with an
        // empty path and the firmware number 0.
        const HidInterfaceInfo* i = InterfaceOf(all, f.productId);
        const QString path = i ? Q(i->path) : QString();
        const QString firmware = QStringLiteral("0x%1").arg(Hex4(i ? i->versionNumber : 0));
        devices.append(QJsonObject{{"variant", VariantName(f.productId)},
                                   {"productId", Hex4(f.productId)},
                                   {"firmware", firmware},
                                   {"path", path}});
        // The width -5 pads the variant on the right to five characters, so shorter names line up
        // with "10800".
        text += QStringLiteral("%1  %2  firmware %3  %4\n")
                    .arg(QLatin1String(VariantName(f.productId)), -5)
                    .arg(Hex4(f.productId), firmware, path);
    }
    if (devices.isEmpty())
        text += QStringLiteral("No mouse or pad found.\n");

    QJsonArray denied;
    for (const std::string& path : link.PermissionDeniedPaths()) {
        // Stays 0 when the denied path is not in the list, so the path is reported even if its
        // product is not known.
        uint16_t productId = 0;
        for (const HidInterfaceInfo& i : all)
            if (i.path == path)
                productId = i.productId;
        denied.append(QJsonObject{{"productId", Hex4(productId)}, {"path", Q(path)}});
        text += QStringLiteral("no access  %1  %2\n").arg(Hex4(productId), Q(path));
    }
    if (!denied.isEmpty()) {
        text += QStringLiteral(
                    "This user may not open the interfaces above. Install the udev rule:\n"
                    "  %1\n")
                    .arg(UdevRuleCommand());
    }
    // Both arrays go in even when empty, so a reader of the JSON finds the two keys after each run
    // that got past the usage check.
    cli.Object().insert("devices", devices);
    cli.Object().insert("denied", denied);
    cli.Print(text);
}

// Asks the program to end over its channel, then waits for its process to go away. No answer gives
// kExitNoMouse, an answer without an end within the wait gives kExitRunning.
void CmdQuit(Cli& cli)
{
    if (!cli.Options().args.isEmpty()) {
        cli.Fail(kExitUsage, QStringLiteral("Usage: brevakctl quit"));
        return;
    }
    const QString path = AppChannelPath();
    AppRequest request;
    request.kind = AppRequest::Kind::Quit;
    // Who to wait for is known before asking: the lock holder's pid.
    const SingleInstance lock(QString::fromLatin1(kMainProgramLock));
    // Read after the request, the lock could already be free and name nobody to wait for.
    const int pid = lock.OtherInstanceRunning() ? lock.HolderPid() : 0;
    // An empty channel path sends nothing and counts as not answered.
    const bool answered = !path.isEmpty() && SendAppRequest(path, request);
    cli.Object().insert("answered", answered);
    if (!answered) {
        cli.Fail(kExitNoMouse,
                 QStringLiteral("The main program is not running (nothing answered)."));
        return;
    }
    // An upload in progress finishes first.
    const bool ended = WaitForProcessEnd(pid, kQuitWait);
    // This key is only there when the request was answered; otherwise the object holds just
    // "answered".
    cli.Object().insert("ended", ended);
    if (!ended) {
        cli.Fail(kExitRunning, QStringLiteral("The main program was asked to end, but it still "
                                              "runs after %1 seconds (pid %2).")
                                   .arg(kQuitWait.count() / 1000)
                                   .arg(pid));
        return;
    }
    cli.Print(QStringLiteral("The main program has ended.\n"));
}

// Checks the words here and rebuilds the command from them, so only the three forms of the usage
// text are sent: `sim dpi 3` sends "dpi 3", `sim plug pad` sends "plug pad".
void CmdSim(Cli& cli)
{
    const QStringList& a = cli.Options().args;
    const QString usage = QStringLiteral(
        "Usage: brevakctl sim dpi STAGE | sim plug VARIANT | sim unplug VARIANT "
        "(STAGE 1..7, VARIANT 10800, 3360 or pad)");
    if (a.size() != 2) {
        cli.Fail(kExitUsage, usage);
        return;
    }
    QString command;
    if (a[0] == QLatin1String("dpi")) {
        long long stage = 0;
        if (!ParseNumber(a[1], 1, 7, stage)) {
            cli.Fail(kExitUsage, QStringLiteral("STAGE must be 1..7, not \"%1\"").arg(a[1]));
            return;
        }
        // Built from the parsed number instead of the typed word, so the stage goes out in plain
        // decimal.
        command = QStringLiteral("dpi %1").arg(stage);
    } else if (a[0] == QLatin1String("plug") || a[0] == QLatin1String("unplug")) {
        if (a[1] != QLatin1String("10800") && a[1] != QLatin1String("3360") &&
            a[1] != QLatin1String("pad")) {
            cli.Fail(kExitUsage,
                     QStringLiteral("VARIANT is 10800, 3360 or pad, not \"%1\"").arg(a[1]));
            return;
        }
        command = a[0] + ' ' + a[1];
    } else {
        cli.Fail(kExitUsage, usage);
        return;
    }
    const SimControlReply reply = SendSimCommand(command);
    // Recorded before the reply is judged, so a refused command shows up in the JSON as well.
    cli.Object().insert("sent", command);
    if (!reply.ok) {
        // Nothing listening gets a hint; a refusal by the running program speaks for itself.
        const bool none = !QFile::exists(SimControlPath());
        cli.Fail(kExitNoMouse,
                 QStringLiteral("%1: %2%3")
                     .arg(command, reply.text,
                          none ? QStringLiteral(". Start the main program with --simulate.")
                               : QString()));
        return;
    }
    cli.Print(QStringLiteral("Sent \"%1\".\n").arg(command));
}

}  // namespace brevak::cli
