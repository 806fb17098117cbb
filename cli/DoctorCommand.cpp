// doctor: one line per check of why the mouse is (not) found, each failing one with its fix.
#include <QJsonArray>

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "cli/DoctorChecks.h"

namespace brevak::cli {

// Each check's result goes both into the JSON array and into the text, so the two outputs carry
// the same findings. With --simulate only the "devices" check stays required; a failed check that
// is not required prints FAIL and its fix but adds no exit code of its own.
void CmdDoctor(Cli& cli)
{
    if (!cli.Options().args.isEmpty()) {
        cli.Fail(kExitUsage, QStringLiteral("Usage: brevakctl doctor"));
        return;
    }
    CliSession session(cli.Options());
    DoctorContext context{cli.Options(), session};
    QJsonArray checks;
    QString text;
    QStringList failed;
    bool unreadable = false;
    for (const DoctorCheck& check : DoctorCheckList()) {
        const DoctorResult r = check.run(context);
        // The virtual devices need no node, rule or seat: those checks only inform then.
        const bool required = check.required && (!cli.Options().simulate ||
                                                 QLatin1String(check.name) == "devices");
        checks.append(QJsonObject{{"name", check.name},
                                  {"ok", r.ok},
                                  {"required", required},
                                  {"detail", r.detail},
                                  {"fix", r.fix}});
        // The name is padded on the right to 15 columns and "ok  " is as wide as "FAIL", so the
        // details line up.
        text += QStringLiteral("%1 %2 %3\n")
                    .arg(r.ok ? QStringLiteral("ok  ") : QStringLiteral("FAIL"))
                    .arg(QLatin1String(check.name), -15)
                    .arg(r.detail);
        if (!r.ok)
            text += QStringLiteral("     fix: %1\n").arg(r.fix);
        if (!r.ok && required)
            failed << QLatin1String(check.name);
        unreadable = unreadable || r.unreadable;
    }
    cli.Object().insert("checks", checks);
    cli.Print(text);
    // The report is out before either failure is raised. Both can apply at once; in ExitStatus
    // kExitFile wins over kExitNoMouse.
    if (unreadable)
        cli.Fail(kExitFile, QStringLiteral("A file the checks need cannot be read (see above)"));
    if (!failed.isEmpty())
        cli.Fail(kExitNoMouse,
                 QStringLiteral("No mouse is reachable: %1 failed").arg(failed.join(", ")));
}

}  // namespace brevak::cli
