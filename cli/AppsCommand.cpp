// `brevakctl apps`: the rules that pick a profile for the application in front, kept in the data
// folder's apps.ini.
#include <QJsonArray>

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "cli/FocusBackendWords.h"
#include "cli/SessionStart.h"
#include "profile/AppRules.h"
#include "profile/AppRulesChange.h"
#include "profile/ProfileList.h"

namespace brevak::cli {
namespace {

constexpr const char* kUsage =
    "Usage: brevakctl apps [set APP LINE | remove APP | default LINE|none | on | off |\n"
    "                       notify on|off]";

// A profile line 1..6; 0 for text that is not one.
int ParseLine(const QString& text)
{
    // toInt clears number for text that is no integer or does not fit an int, and the range test
    // drops the rest: "3" gives 3, while "0", "-2" and "x" all give 0. Since 0 is no valid line,
    // callers can test the result as a plain yes or no.
    bool number = false;
    const int n = text.toInt(&number);
    return number && n >= 1 && n <= kMaxProfiles ? n : 0;
}

// UnusableAppRule::Why in --json, in its order.
constexpr const char* kUnusableWords[] = {"line", "app", "second", "limit"};

QString LineText(int line, const ProfileList& list)
{
    if (line <= 0)
        return QStringLiteral("none");
    if (line <= static_cast<int>(list.names.size()))
        return QStringLiteral("%1 (%2)").arg(line).arg(Q(list.names[line - 1]));
    return QStringLiteral("%1 (not in the profile list)").arg(line);
}

// Serves both the plain listing and the end of a successful change. The text and the JSON object
// are built side by side in each call, because Print drops the text with --json and Finish ignores
// the object without it.
void Show(Cli& cli, CliSession& s, const AppRules& rules)
{
    const ProfileList list =
        ReadProfileList(s.Fs(), s.Ini(), s.Profiles().BaseTextPath(), s.Settings());
    const auto& turn = cli.InProgram();
    // Only a run inside the main program has the focus backend at hand; elsewhere an empty name
    // goes in, and FocusBackendWords supplies the words for that case.
    const auto [backend, backendStatus] = FocusBackendWords(turn ? turn->focusBackend : QString());
    QJsonArray array;
    QString text = QStringLiteral("Profiles follow the application in front: %1\n")
                       .arg(rules.enabled ? "on" : "off");
    text += QStringLiteral("Default profile: %1\n")
                .arg(rules.defaultLine ? LineText(rules.defaultLine, list)
                                       : QStringLiteral("none (the profile stays)"));
    text += QStringLiteral("Notifications: %1\n").arg(rules.notify ? "on" : "off");
    text += QStringLiteral("Backend: %1 (%2)\n").arg(backend, backendStatus);
    text += rules.rules.empty() ? QStringLiteral("No application rules.\n")
                                : QStringLiteral("Rules:\n");
    for (const AppRule& r : rules.rules) {
        array.append(QJsonObject{{"app", Q(r.app)}, {"line", r.line}});
        text += QStringLiteral("  %1 -> %2\n").arg(Q(r.app), LineText(r.line, list));
    }
    QJsonArray unusable;
    if (!rules.unusable.empty())
        text += QStringLiteral("Not used (kept in %1 as written):\n")
                    .arg(Q(AppRulesPath(s.DataFolder())));
    for (const UnusableAppRule& u : rules.unusable) {
        const QString why = Q(UnusableAppRuleText(u));
        // The enum value indexes kUnusableWords, so a new reason needs its word at the same
        // position in that array.
        unusable.append(QJsonObject{{"entry", u.number},
                                    {"app", Q(u.app)},
                                    {"line", Q(u.line)},
                                    {"reason", Q(kUnusableWords[static_cast<int>(u.why)])},
                                    {"message", why}});
        text += QStringLiteral("  %1\n").arg(why);
    }
    QJsonObject& out = cli.Object();
    out.insert("enabled", rules.enabled);
    // A default line of 0 means there is none and becomes JSON null, so a reader cannot take it
    // for a line number.
    out.insert("default", rules.defaultLine ? QJsonValue(rules.defaultLine) : QJsonValue());
    out.insert("rules", array);
    out.insert("unusable", unusable);
    out.insert("notify", rules.notify);
    out.insert("backend", backend);
    out.insert("backendStatus", backendStatus);
    cli.Print(text);
}

}  // namespace

// Works from cheap checks to the write: usage, the line number, who makes the change, then the
// file. Inside the main program the same function runs with a turn set, so the routing step falls
// through and the change is made there.
void CmdApps(Cli& cli)
{
    const QStringList& args = cli.Options().args;
    const QString verb = args.value(0);
    const bool show = args.isEmpty();
    const bool usageOk =
        show || (verb == QLatin1String("set") && args.size() == 3) ||
        (verb == QLatin1String("remove") && args.size() == 2) ||
        (verb == QLatin1String("default") && args.size() == 2) ||
        ((verb == QLatin1String("on") || verb == QLatin1String("off")) && args.size() == 1) ||
        (verb == QLatin1String("notify") && args.size() == 2 &&
         (args[1] == QLatin1String("on") || args[1] == QLatin1String("off")));
    if (!usageOk) {
        cli.Fail(kExitUsage, QLatin1String(kUsage));
        return;
    }
    // Checked before anything is locked or read, so a slip changes nothing.
    int line = 0;
    // LINE is the last argument of both verbs. "default none" skips the parse and leaves line at
    // 0, which the Default change below carries as no default.
    if (verb == QLatin1String("set") ||
        (verb == QLatin1String("default") && args[1] != QLatin1String("none"))) {
        line = ParseLine(args.last());
        if (!line) {
            cli.Fail(kExitUsage, QStringLiteral("LINE must be a profile line 1..6%1, not \"%2\"")
                                     .arg(verb == QLatin1String("default") ? " or none" : "")
                                     .arg(args.last()));
            return;
        }
    }
    // The order matters: RefusedWhileRunning finds out whether a running program takes the change,
    // and SentToProgram acts on that. When either returns true, the outcome has already been
    // reported. A listing skips both, so a running program does not refuse it.
    if (!show && (cli.RefusedWhileRunning() || cli.SentToProgram(args)))
        return;
    CliSession s(cli.Options());
    if (s.DataFolder().empty()) {
        cli.Fail(kExitFile, QStringLiteral("There is no data folder (set HOME or --data-dir)"));
        return;
    }
    const std::string path = AppRulesPath(s.DataFolder());
    if (show) {
        IoResult read;
        const AppRules rules = ReadAppRules(s.Ini(), s.DataFolder(), &read);
        if (!read) {
            cli.Fail(kExitFile, FileFailure(read, path) + QStringLiteral("; it is left as it is"));
            return;
        }
        Show(cli, s, rules);
        return;
    }
    AppRulesChange change;
    if (verb == QLatin1String("set")) {
        change = {AppRulesChange::Kind::Set, args[1].toStdString(), line};
    } else if (verb == QLatin1String("remove")) {
        change = {AppRulesChange::Kind::Remove, args[1].toStdString()};
    } else if (verb == QLatin1String("default")) {
        change = {AppRulesChange::Kind::Default, {}, line};
    } else if (verb == QLatin1String("notify")) {
        change = {AppRulesChange::Kind::Notify, {}, 0, args[1] == QLatin1String("on")};
    } else {
        // The usage check let only "on" and "off" get this far, so anything but "on" means off.
        change = {AppRulesChange::Kind::Enabled, {}, 0, verb == QLatin1String("on")};
    }
    const AppRulesChangeResult done = ChangeAppRulesFile(s.Ini(), s.DataFolder(), change);
    switch (done.outcome) {
        case AppRulesChangeResult::Outcome::Refused:
            cli.Fail(kExitUsage, Q(done.why));
            return;
        case AppRulesChangeResult::Outcome::FileFailed:
            cli.Fail(kExitFile,
                     FileFailure(done.io, path) + QStringLiteral("; it is left as it is"));
            return;
        case AppRulesChangeResult::Outcome::Done:
            break;
    }
    // Shows the rules the change handed back, without reading the file again.
    Show(cli, s, done.rules);
}

}  // namespace brevak::cli
