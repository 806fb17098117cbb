/*
 * Turns the words after the program name into a CliOptions, or into an error text for the first
 * thing refused. ParseCliOptions works in two stages: a loop sorts each argument into an option or
 * a plain word and fills the fields, then a row of checks compares the options with each other and
 * with the command. The loop's local helpers share its index and the error text; numbers go
 * through ParseNumber and device lists through ReadSimulateList. CliHelpText takes nothing from
 * the parser, so a changed range or default has to be changed there by hand.
 */
#include "cli/CliOptions.h"

#include "sim/SimDevices.h"

namespace brevak::cli {
namespace {

// The whole list is parsed before a flag of `out` is touched, so a refused list leaves the flags
// as they were.
bool ReadSimulateList(const QString& list, CliOptions& out, QString& error)
{
    // "--simulate=" with nothing after it is a slip, not a request for the default devices.
    const QStringList names = list.split(',', Qt::SkipEmptyParts);
    // A list of commas alone comes out empty too, because empty parts are skipped; "10800,,pad"
    // becomes the two names 10800 and pad.
    if (names.isEmpty()) {
        error = QStringLiteral("--simulate= needs a list of 10800, 3360, pad");
        return false;
    }
    std::vector<SimDevice> devices;
    std::string why;
    if (!brevak::ParseSimulateList(names.join(',').toStdString(), devices, why)) {
        error = QString::fromStdString(why);
        return false;
    }
    // Flags are only switched on here, so a device named twice does no harm and a second list adds
    // to the first: --simulate=3360 --simulate=pad sets both.
    for (SimDevice d : devices) {
        out.sim10800 |= d == SimDevice::Mouse10800;
        out.sim3360 |= d == SimDevice::Mouse3360;
        out.simPad |= d == SimDevice::Pad;
    }
    return true;
}

}  // namespace

// `out` is left alone when the text is no number, but is already written when the number is out of
// range, so a caller must go by the return value.
bool ParseNumber(const QString& text, long long low, long long high, long long& out)
{
    // Eighteen digits cannot overflow; a longer number is out of every range we take.
    if (text.isEmpty() || text.size() > 18)
        return false;
    long long value = 0;
    for (const QChar c : text) {
        // QChar::isDigit would also accept the digits of other scripts, for which the subtraction
        // below gives nonsense.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // "250" goes 2, 25, 250.
        value = value * 10 + (c.unicode() - '0');
    }
    out = value;
    return value >= low && value <= high;
}

// On failure `out` is only partly filled: it holds what was read before the refused argument.
bool ParseCliOptions(const QStringList& arguments, CliOptions& out, QString& error)
{
    out = {};
    QStringList words;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // "-5" is a plain word, and so is a bare "--", which does not end the options: a --json
        // after it is still read as an option.
        if (!a.startsWith(QLatin1String("--")) || a == QLatin1String("--")) {
            words << a;
            continue;
        }
        QString name = a.mid(2);
        // The optional keeps "--wait=" (an empty inline value) apart from "--wait" (none). The cut
        // is at the first '=', so --data-dir=/a=b gives the name data-dir and the value /a=b.
        std::optional<QString> inlineValue;
        if (const int eq = name.indexOf('='); eq >= 0) {
            inlineValue = name.mid(eq + 1);
            name = name.left(eq);
        }
        // Takes the inline value or else the next argument, even one that starts with dashes, as
        // getopt_long does. Moving `i` on keeps the loop from reading that argument a second time
        // as a word.
        const auto value = [&](QString& into) {
            if (inlineValue) {
                into = *inlineValue;
            } else if (i + 1 < arguments.size()) {
                into = arguments[++i];
            } else {
                error = QStringLiteral("--%1 needs a value").arg(name);
                return false;
            }
            // Refusing an empty value in both forms lets an empty string in `out` mean "not
            // given", which the checks on simFail and wireLog rely on.
            if (into.isEmpty()) {
                error = QStringLiteral("--%1 needs a value").arg(name);
                return false;
            }
            return true;
        };
        // `into` is written only after the range check, and the ranges used below (1..6 and
        // 1..86400) fit an int, so the cast loses nothing.
        const auto number = [&](long long low, long long high, const char* what, int& into) {
            QString text;
            long long n = 0;
            if (!value(text))
                return false;
            if (!ParseNumber(text, low, high, n)) {
                // The user's text goes in last; put in earlier, a "%4" typed there would be taken
                // for a placeholder by the next arg().
                error = QStringLiteral("--%1 takes %2 %3..%4, not \"%5\"")
                            .arg(name, QLatin1String(what))
                            .arg(low)
                            .arg(high)
                            .arg(text);
                return false;
            }
            into = static_cast<int>(n);
            return true;
        };
        // Even an empty inline value is refused, so --json= fails like --json=no instead of
        // switching the flag on.
        const auto flag = [&](bool& into) {
            if (inlineValue) {
                error = QStringLiteral("--%1 takes no value").arg(name);
                return false;
            }
            into = true;
            return true;
        };
        bool ok = true;
        if (name == QLatin1String("data-dir")) {
            ok = value(out.dataDir);
        } else if (name == QLatin1String("wire-log")) {
            ok = value(out.wireLog);
        } else if (name == QLatin1String("sim-fail")) {
            // A repeated --data-dir or --wait simply overwrites the earlier one, but a second
            // fault would silently replace the first. Since value() never accepts an empty text, a
            // filled simFail means the option came before.
            if (!out.simFail.isEmpty()) {
                error = QStringLiteral("give --sim-fail only once");
                ok = false;
            } else {
                ok = value(out.simFail);
            }
        } else if (name == QLatin1String("simulate")) {
            out.simulate = true;
            // The list is read only after '=': in "--simulate 3360" the 3360 stays a plain word
            // and the default pair is used.
            if (inlineValue) {
                ok = ReadSimulateList(*inlineValue, out, error);
            } else {
                out.sim10800 = out.simPad = true;
            }
        } else if (name == QLatin1String("profile")) {
            // number() fills an int while the field is an optional, which has to stay empty when
            // the option is not given.
            int line = 0;
            ok = number(1, 6, "a profile line", line);
            if (ok)
                out.profile = line;
        } else if (name == QLatin1String("wait")) {
            ok = number(1, 86400, "seconds", out.waitSeconds);
        } else if (name == QLatin1String("json")) {
            ok = flag(out.json);
        } else if (name == QLatin1String("force")) {
            ok = flag(out.force);
        } else if (name == QLatin1String("full")) {
            ok = flag(out.full);
        } else if (name == QLatin1String("apply")) {
            ok = flag(out.apply);
        } else if (name == QLatin1String("no-waits")) {
            ok = flag(out.noWaits);
        } else if (name == QLatin1String("help")) {
            ok = flag(out.help);
        } else if (name == QLatin1String("version")) {
            ok = flag(out.version);
        } else {
            error = QStringLiteral("Unknown option \"%1\" (see brevakctl --help)").arg(a);
            ok = false;
        }
        if (!ok)
            return false;
    }
    // "set dpi 3 1600" gives the command "set" and the args dpi, 3, 1600. Without any word both
    // stay empty, which is no error here.
    if (!words.isEmpty()) {
        out.command = words.takeFirst();
        out.args = words;
    }
    // The checks between options have to wait for the end of the loop, since --no-waits may stand
    // before --simulate. The first rule broken sets the error, and --help does not skip them.
    if (out.noWaits && !out.simulate) {
        error = QStringLiteral("--no-waits is for the virtual devices only (add --simulate)");
        return false;
    }
    // `fault` is parsed only to check it and is then dropped. The text stays in simFail, and
    // CliSession parses it again when the virtual devices are set up.
    if (!out.simFail.isEmpty()) {
        SimCommandFault fault;
        std::string why;
        if (!out.simulate) {
            error = QStringLiteral("--sim-fail is for the virtual devices only (add --simulate)");
            return false;
        }
        if (!ParseSimCommandFault(out.simFail.toStdString(), fault, why)) {
            error = QString::fromStdString(why);
            return false;
        }
        // A fault on a device that is not there would never show, and the run would pass.
        const SimDevice d = fault.device;
        // A plain --simulate sets sim10800 and simPad, so a fault for the 3360 looks at sim3360,
        // finds it false and is refused; with --simulate=3360 it passes.
        if (!(d == SimDevice::Mouse10800  ? out.sim10800
              : d == SimDevice::Mouse3360 ? out.sim3360
                                          : out.simPad)) {
            error = QStringLiteral("--sim-fail names %1, which --simulate does not connect")
                        .arg(QLatin1String(SimDeviceName(d)));
            return false;
        }
    }
    if (!out.wireLog.isEmpty() && !out.simulate) {
        error = QStringLiteral("--wire-log records the virtual devices only (add --simulate)");
        return false;
    }
    // An empty command differs from "switch" too, so --apply alone is refused, and so is "apply
    // --apply".
    if (out.apply && out.command != QLatin1String("switch")) {
        error = QStringLiteral("--apply belongs to switch");
        return false;
    }
    // This tests whether a profile was given, not its number.
    if (out.profile && out.command != QLatin1String("show") &&
        out.command != QLatin1String("apply")) {
        error = QStringLiteral("--profile belongs to show and apply");
        return false;
    }
    if (out.full && out.command != QLatin1String("apply")) {
        error = QStringLiteral("--full belongs to apply");
        return false;
    }
    return true;
}

QString CliHelpText()
{
    // Neighbouring literals are joined into one, so a help line ends only at its \n: the "set
    // light" text is split over two pieces but prints its LEVEL range on the same line. The 30
    // seconds of --wait repeat the default in CliOptions, and "10800,pad" repeats what the parser
    // sets for a bare --simulate.
    return QStringLiteral(
        "Usage: brevakctl [OPTIONS] COMMAND [ARGS]\n"
        "Configures the mouse and the mouse pad from the command line.\n"
        "\n"
        "Commands:\n"
        "  devices                    connected mice and pad, and interfaces without permission\n"
        "  doctor                     why the mouse is or is not found: devices, node access,\n"
        "                             udev rule, seat, bus, program; each failing check with\n"
        "                             its fix\n"
        "  show [--profile N]         the current (or given) profile\n"
        "  apply [--profile N] [--full]\n"
        "                             upload the profile to the devices and save it; --full\n"
        "                             sends every setting, not only what the devices lack\n"
        "  reset                      restore the factory settings and upload them\n"
        "  set dpi STAGE DPI          STAGE 1..7\n"
        "  set stage STAGE on|off\n"
        "  set color STAGE RRGGBB\n"
        "  set rate HZ                125, 250, 500, 1000\n"
        "  set sensitivity X Y        1..11 each\n"
        "  set button N FUNCTION      N 1..7; click, menu, middle, forward, back, double-click,\n"
        "                             fn, snipe, dpi-up, dpi-down, dpi-loop, off,\n"
        "                             media NAME, office NAME, command NAME, key KEYNAME,\n"
        "                             macro NAME [once|until-any|while-held]\n"
        "  set light EFFECT [LEVEL]   off, standard, respiration, neon, finger, stream; LEVEL "
        "1..6\n"
        "  set pad EFFECT [LEVEL]     off, standard, respiration, neon, stream; LEVEL 1..6\n"
        "  profiles                   the profile list\n"
        "  switch N [--apply]         make profile line N (1..6) current; --apply uploads it\n"
        "  export FILE                write the profile to FILE.bin and FILE.ini\n"
        "  import FILE                read a profile into the current one\n"
        "  macros                     the macros of the macro file\n"
        "  apps                       the profiles chosen for applications in front\n"
        "  apps set APP LINE          APP (a window class, app id or desktop file) takes LINE\n"
        "  apps remove APP\n"
        "  apps default LINE|none     the line for applications without a rule, or stay\n"
        "  apps on|off                follow the application in front, or not\n"
        "  quit                       ask the running main program to end\n"
        "  watch                      one line per event of the running main program (DPI\n"
        "                             stage, profile switch, device, Apply) until interrupted;\n"
        "                             with --json one JSON object per line\n"
        "  sim dpi STAGE | sim plug VARIANT | sim unplug VARIANT\n"
        "                             drive the virtual devices of a running main program\n"
        "\n"
        "Options:\n"
        "  --data-dir DIR             profile folder (default ~/.config/Brevak-10800dpi)\n"
        "  --simulate[=LIST]          virtual devices: 10800, 3360, pad (default 10800,pad)\n"
        "  --no-waits                 virtual devices only: skip the protocol's waits\n"
        "  --wire-log FILE            append every report of the virtual devices to FILE\n"
        "  --sim-fail DEV:CMD[:N]     virtual devices only: the N-th transfer (default 1) of\n"
        "                             command byte CMD (hex) to DEV (10800, 3360, pad) gets no\n"
        "                             answer\n"
        "  --json                     one JSON object on standard output\n"
        "  --force                    write even while the main program is running (without\n"
        "                             it, switch, set, apply, reset, import and apps go\n"
        "                             through a main program on the session bus that uses\n"
        "                             this folder, which makes the change in one step)\n"
        "  --wait SECONDS             how long to wait for a running main program to come to\n"
        "                             this command (default 30); a command not started by\n"
        "                             then is withdrawn\n"
        "  --help, --version\n"
        "\n"
        "Exit codes: 0 done, 2 bad usage or refused value, 3 no mouse, 4 file error,\n"
        "5 main program running (and unreachable, or its window holds unapplied edits or a\n"
        "dialog), 6 transfer failed.\n");
}

}  // namespace brevak::cli
