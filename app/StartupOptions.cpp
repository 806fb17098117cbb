/*
 * Turns the command line into StartupOptions in two passes, then checks that the options fit
 * together. The first pass takes out the --simulate forms, and the second gives the rest to
 * QCommandLineParser. The checks on combinations come after both, so --no-waits may stand before
 * or after --simulate. The first failure ends the parse with its reason in `error`.
 */
#include "app/StartupOptions.h"

#include <QCommandLineParser>

#include "platform/fs/AppendFile.h"
#include "sim/SimDevices.h"

namespace brevak {

// On false, `out` may be partly filled, so use it only after true. --help does not skip the
// checks: together with --no-waits and without --simulate it still fails.
bool ParseStartupOptions(const QStringList& arguments, StartupOptions& out, QString& error)
{
    out = {};
    QCommandLineParser parser;
    // A single dash then works like two: -show is read as --show, not as the letters s, h, o and
    // w.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption simulate("simulate", "", "LIST");
    const QCommandLineOption wireLog("wire-log", "", "FILE");
    const QCommandLineOption dataDir("data-dir", "", "DIR");
    const QCommandLineOption show("show");
    const QCommandLineOption noWaits("no-waits");
    const QCommandLineOption help("help");
    const QCommandLineOption version("version");
    parser.addOptions({wireLog, dataDir, show, noWaits, help, version});

    // "--simulate" takes an optional value, which QCommandLineParser has no notion of.
    QStringList rest;
    for (const QString& a : arguments) {
        if (a == QLatin1String("--simulate")) {
            out.simulate = true;
            // Nothing is cleared here, so the forms add up: --simulate together with
            // --simulate=3360 gives all three devices.
            out.simulate10800 = out.simulatePad = true;
        } else if (a.startsWith(QLatin1String("--simulate="))) {
            out.simulate = true;
            // "--simulate=" with nothing after it is a slip, not a request for the defaults.
            const QStringList list = a.mid(11).split(',', Qt::SkipEmptyParts);
            if (list.isEmpty()) {
                error = QStringLiteral("--simulate= needs a list of 10800, 3360, pad");
                return false;
            }
            std::vector<SimDevice> devices;
            std::string why;
            // The list is joined again from its non-empty parts, so "10800,,pad" arrives here as
            // "10800,pad".
            if (!ParseSimulateList(list.join(',').toStdString(), devices, why)) {
                error = QString::fromStdString(why);
                return false;
            }
            for (SimDevice d : devices) {
                out.simulate10800 |= d == SimDevice::Mouse10800;
                out.simulate3360 |= d == SimDevice::Mouse3360;
                out.simulatePad |= d == SimDevice::Pad;
            }
        } else {
            // The program name lands here too, and the parser needs it as the first entry.
            rest << a;
        }
    }
    // parse() returns the failure to the caller, where process() would print it and end the
    // program.
    if (!parser.parse(rest)) {
        error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument \"%1\"").arg(parser.positionalArguments()[0]);
        return false;
    }
    out.wireLog = parser.value(wireLog);
    out.dataDir = parser.value(dataDir);
    out.show = parser.isSet(show);
    out.noWaits = parser.isSet(noWaits);
    out.help = parser.isSet(help);
    out.version = parser.isSet(version);
    if (out.noWaits && !out.simulate) {
        error = QStringLiteral("--no-waits is for the virtual devices only (add --simulate)");
        return false;
    }
    if (!out.wireLog.isEmpty() && !out.simulate) {
        error = QStringLiteral("--wire-log records the virtual devices only (add --simulate)");
        return false;
    }
    if (!out.wireLog.isEmpty()) {
        // Comes last, so the file is looked at only once the options themselves are accepted.
        if (IoResult r = CheckAppendTarget(out.wireLog.toStdString()); !r) {
            error = QStringLiteral("Cannot write the wire log %1: %2")
                        .arg(out.wireLog, QString::fromStdString(r.error));
            return false;
        }
    }
    return true;
}

QString StartupHelpText()
{
    // The default named in this text must stay in step with the flags that a bare --simulate sets.
    return QStringLiteral(
        "Usage: Brevak-10800dpi [options]\n"
        "Configures the mouse and the mouse pad; lives in the system tray.\n"
        "\n"
        "  --simulate[=LIST]  use virtual devices instead of the real ones; LIST from\n"
        "                     10800, 3360, pad, comma-separated (default 10800,pad)\n"
        "  --wire-log FILE    append every report to and from the virtual devices to FILE\n"
        "  --no-waits         virtual devices only: skip the protocol's fixed waits\n"
        "  --data-dir DIR     keep the profiles in DIR instead of\n"
        "                     $XDG_CONFIG_HOME/Brevak-10800dpi/\n"
        "  --show             open the window once start-up is done (needs a mouse)\n"
        "  --help             show this text\n"
        "  --version          show the version\n");
}

}  // namespace brevak
