/*
 * Turns the launcher's arguments into two early-exit flags and a list of arguments to hand to the
 * main program. Parsing runs left to right and stops at the first argument it cannot take, so the
 * output may be partly filled when it returns false.
 */
#include "launcher/LauncherOptions.h"

namespace brevak {

bool ParseLauncherOptions(const QStringList& arguments, LauncherOptions& out, QString& error)
{
    out = {};
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out.help = true;
        } else if (a == QLatin1String("--version")) {
            out.version = true;
        } else if (a == QLatin1String("--data-dir") || a.startsWith(QLatin1String("--data-dir="))) {
            // For "--data-dir=/tmp/x" this leaves "/tmp/x". The bare "--data-dir" is shorter than
            // the prefix, so the result is empty until the next argument replaces it.
            QString dir = a.mid(QStringLiteral("--data-dir=").size());
            if (a == QLatin1String("--data-dir")) {
                // Advancing i here consumes the folder, so the loop does not parse it again as an
                // option.
                if (++i >= arguments.size()) {
                    error = QStringLiteral("--data-dir needs a folder");
                    return false;
                }
                dir = arguments[i];
            }
            if (dir.isEmpty()) {
                error = QStringLiteral("--data-dir needs a folder");
                return false;
            }
            // Both spellings become two list entries, so a folder name with spaces stays one
            // argument.
            out.programArguments << QStringLiteral("--data-dir") << dir;
        } else if (a == QLatin1String("--simulate") || a.startsWith(QLatin1String("--simulate="))) {
            // The main program checks the list.
            out.programArguments << a;
        } else {
            error = QStringLiteral("Unknown argument \"%1\"").arg(a);
            return false;
        }
    }
    return true;
}

QString LauncherHelpText()
{
    return QStringLiteral(
        "Usage: Tarnis [options]\n"
        "Brings the running Brevak-10800dpi to the front, or starts it.\n"
        "\n"
        "  --data-dir DIR     the data folder the program is started with\n"
        "  --simulate[=LIST]  start the program with virtual devices (see Brevak-10800dpi "
        "--help)\n"
        "  --help             show this text\n"
        "  --version          show the version\n"
        "\n"
        "Exit status: 0 when the program answered, 1 when it could not be started or never\n"
        "answered (the reason is printed), 2 for a wrong option.\n");
}

}  // namespace brevak
