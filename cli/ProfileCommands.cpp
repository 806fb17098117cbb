// The commands that read or change profile files: show, set, profiles, switch, export, import,
// macros.
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "cli/ProfileView.h"
#include "exchange/RecordFields.h"
#include "cli/SessionStart.h"
#include "cli/SetCommand.h"
#include "cli/UploadSteps.h"
#include "exchange/ProfileDocumentExport.h"
#include "exchange/ProfileJsonImport.h"
#include "exchange/StrictJson.h"
#include "macro/MacroEncoder.h"
#include "profile/ProfileFileMoves.h"
#include "platform/fs/DataFolderLock.h"
#include "profile/ProfileList.h"

namespace brevak::cli {
namespace {

// Reads the list anew on each call. It can hold fewer names than the current line needs, so
// callers compare the size before they index it with that line.
ProfileList ReadList(CliSession& s)
{
    return ReadProfileList(s.Fs(), s.Ini(), s.Profiles().BaseTextPath(), s.Settings());
}

// Whether `path` lies directly in `folder`, by the folder's identity rather than its spelling.
bool InsideFolder(FileSystem& fs, const std::string& path, const std::string& folder)
{
    // The slash stays in the folder part, so "/a.json" is looked up in "/" and not in an empty
    // path; a bare "a.json" lies in ".".
    const auto slash = path.find_last_of('/');
    return fs.SameFile(slash == std::string::npos ? "." : path.substr(0, slash + 1), folder);
}

// On false the usage failure is already reported and the caller only has to return.
bool OneArgument(Cli& cli, const char* usage)
{
    if (cli.Options().args.size() == 1)
        return true;
    cli.Fail(kExitUsage, QStringLiteral("Usage: brevakctl %1").arg(QLatin1String(usage)));
    return false;
}

// An export into the data folder is a write there like any other: the writer lock, or null
// after a reported failure.
bool LockForExport(Cli& cli, CliSession& s, const std::vector<std::string>& files,
                   std::unique_ptr<ScopedWriterLock>& writer)
{
    // One file inside is enough to need the lock: a record and its labels are written together.
    const bool inside = std::any_of(files.begin(), files.end(), [&](const std::string& f) {
        return InsideFolder(s.Fs(), f, s.DataFolder());
    });
    // True with `writer` still null means that no lock is needed. When it is set, the caller has
    // to keep it alive until its last write, which is why it is handed out and not held here.
    if (!inside)
        return true;
    writer = std::make_unique<ScopedWriterLock>(cli.FolderLock(), std::chrono::seconds(5));
    if (writer->Held())
        return true;
    const IoResult& r = writer->Result();
    // EAGAIN means that another writer has the folder at the moment, so it exits as "running" (5);
    // every other lock error counts as a file failure (4).
    cli.Fail(r.code == EAGAIN ? kExitRunning : kExitFile,
             QStringLiteral("Cannot export into %1: %2").arg(Q(s.DataFolder()), Q(r.error)));
    return false;
}

// True means refused and reported. Callers ask before they take the lock or write, so an export
// cannot replace a file the program itself lives on.
bool RefusedOwnFile(Cli& cli, CliSession& s, const std::string& file)
{
    if (!s.Profiles().IsOwnFile(file))
        return false;
    cli.Fail(kExitUsage, QStringLiteral("%1 is one of the program's own files in %2; "
                                        "choose another name. Nothing was written.")
                             .arg(Q(file), Q(s.DataFolder())));
    return true;
}

// Expects a started session. All refusals come before the lock, and the lock before the profile
// list and the macros are read, so for a target in the data folder these reads and the write
// happen under one lock.
void ExportJson(Cli& cli, CliSession& s, const std::string& target)
{
    if (RefusedOwnFile(cli, s, target) || RefusedDamagedRecord(cli, s))
        return;
    std::unique_ptr<ScopedWriterLock> writer;
    if (!LockForExport(cli, s, {target}, writer))
        return;
    ProfileStore& profiles = s.Profiles();
    ProfileContent content;
    content.record = s.Working();
    const int line = s.Settings().CurrentProfile();
    const ProfileList list = ReadList(s);
    // A current line outside the list leaves the name empty; the export still goes ahead.
    if (line >= 0 && line < static_cast<int>(list.names.size()))
        content.name = list.names[line];
    content.scale = s.Scale();
    content.labels = s.Captions().Captions();
    const QByteArray bytes = ExportProfileDocument(s.Ini(), profiles.MacroFilePath(), content);
    // The length is passed along because the view would otherwise end at the first zero byte. The
    // write is atomic, so a failure does not leave half a document at the target.
    if (IoResult r = s.Fs().WriteFileAtomic(target, std::string_view(bytes.data(), bytes.size()));
        !r) {
        cli.Fail(kExitFile, QStringLiteral("Cannot export to %1: %2").arg(Q(target), Q(r.error)));
        return;
    }
    cli.Object().insert("profile", Q(target));
    cli.Print(QStringLiteral("Exported to %1\n").arg(Q(target)));
}

// Each of the two runs opens its own session, reads the file again and builds its own plan;
// nothing is carried over from the trial. A failure in either run reports and returns, so the
// second run starts only after a trial without a refusal.
void ImportJson(Cli& cli, const std::string& path)
{
    // A trial that writes nothing first: a refused document leaves the folder as it was.
    for (const bool trial : {true, false}) {
        CliSession s(cli.Options());
        // HoldTurnLine is reached only when the session has started, and `line` below is read
        // after it, so the import goes to the line it settled on.
        if (!(trial ? StartTrialSession(cli, s) : StartSession(cli, s)) || !HoldTurnLine(cli, s))
            return;
        std::string bytes;
        // The size limit is given to the read itself, so an oversized file is turned away here
        // with its own message (EFBIG) and never reaches the parser.
        if (IoResult r = s.Fs().ReadFile(path, bytes, kMaxDocumentBytes); !r) {
            if (r.code == EFBIG) {
                cli.Fail(kExitFile, QStringLiteral("%1 is not a profile document: it is larger "
                                                   "than 1 MB; nothing was imported")
                                        .arg(Q(path)));
            } else {
                cli.Fail(kExitFile, QStringLiteral("Cannot read %1: %2").arg(Q(path), Q(r.error)));
            }
            return;
        }
        ProfileStore& profiles = s.Profiles();
        const int line = s.Settings().CurrentProfile();
        // The plan is prepared through scratchIni on a staged file system and not through s.Ini(),
        // in both runs. The real macro file is touched only by the save further down.
        StagedFileSystem scratch(s.Fs(), s.DataFolder());
        PrivateProfile scratchIni(scratch);
        JsonImportPlan plan;
        DocumentProblem problem;
        if (!PrepareJsonImport(bytes, scratchIni, profiles.MacroFilePath(), line, &s.Language(),
                               plan, problem)) {
            // Text that is no profile document at all is a file failure (4); a document with a
            // value that is refused counts as bad usage (2).
            cli.Fail(problem.notADocument ? kExitFile : kExitUsage,
                     problem.notADocument
                         ? QStringLiteral("%1 is not a profile document: %2; nothing was imported")
                               .arg(Q(path), Q(problem.message))
                         : QStringLiteral("%1: %2; nothing was imported")
                               .arg(Q(path), Q(problem.message)));
            return;
        }
        // The trial ends here, before the working record, the captions or any file is changed.
        if (trial)
            continue;
        s.Working() = plan.record;
        LabelStrings labels{};
        // The array starts out with empty labels, so those the plan does not bring stay empty. The
        // plan must not hold more labels than LabelStrings has room for.
        std::copy(plan.labels.begin(), plan.labels.end(), labels.begin());
        s.Captions().SetCaptions(labels);
        // The record, its labels and the macros it brings: one all-or-nothing save.
        if (IoResult r = profiles.SaveProfileWithLabels([&](PrivateProfile& ini) {
                // The macros go through the `ini` handed in, not through s.Ini(); that is what
                // makes them part of the same save as the record.
                return WriteImportedMacros(ini, profiles.MacroFilePath(), plan);
            });
            !r) {
            cli.Fail(kExitFile, FileFailure(r, profiles.RecordPath()));
            return;
        }
        // Notices wait until the save has succeeded, so a failed import does not also warn about
        // details of a profile that was never stored.
        for (const std::string& notice : plan.notices) cli.Warn(Q(notice));
        cli.Object().insert("profile", line + 1);
        cli.Print(QStringLiteral("Imported %1 into profile %2.\n").arg(Q(path)).arg(line + 1));
    }
}

}  // namespace

// Shows the current profile, or with --profile another one that is loaded into this session only:
// the list is not switched and the loaded record is not saved.
void CmdShow(Cli& cli)
{
    if (!cli.Options().args.isEmpty()) {
        cli.Fail(kExitUsage, QStringLiteral("Usage: brevakctl show [--profile N]"));
        return;
    }
    CliSession s(cli.Options());
    // Devices are looked for before the session starts, because the DPI scale follows the
    // connected variants.
    s.FindDevices();
    if (!StartSession(cli, s))
        return;
    ProfileStore& profiles = s.Profiles();
    int line = s.Settings().CurrentProfile();
    const auto wanted = cli.Options().profile;
    const bool other = wanted && *wanted - 1 != line;
    // The damage check concerns the current record alone. Another profile has its own file, and
    // LoadProfileRecord below reports whether that could be read.
    if (!other && RefusedDamagedRecord(cli, s))
        return;
    if (other) {
        line = *wanted - 1;
        if (!profiles.LoadProfileRecord(line)) {
            cli.Fail(kExitFile, QStringLiteral("Profile %1 has no readable record file (%2)")
                                    .arg(*wanted)
                                    .arg(Q(profiles.ProfileRecordPath(line))));
            return;
        }
        // Starting the session prepared macro slots and captions for the current profile. After
        // loading another record they have to be rebuilt, and the texts must be read before
        // Labels() is asked, or the view would mix two profiles.
        s.BuildMacroSlots(s.Working());
        profiles.ReadProfileTexts(profiles.ProfileTextPath(line));
        s.Captions().SetCaptions(profiles.Labels());
    }
    const SettingsRecord& record = s.Working();
    ViewContext context;
    context.scale = s.Scale();
    context.profileLine = line + 1;
    const ProfileList list = ReadList(s);
    if (line < static_cast<int>(list.names.size()))
        context.profileName = list.names[line];
    context.captions = s.Captions().Captions();
    context.macros = ReadMacros(s.Ini(), profiles.MacroFilePath());
    context.pointer = &s.Pointer();
    const QJsonObject view = ProfileViewJson(record, context);

    QJsonObject& out = cli.Object();
    // The raw record goes out as two hex digits per byte, next to its decoded form and the
    // readable view.
    out.insert("record",
               QString::fromLatin1(
                   QByteArray(reinterpret_cast<const char*>(record.Bytes()), kRecordSize).toHex()));
    out.insert("decoded", DecodeRecord(record));
    out.insert("view", view);
    // The text is made from the same view object as the JSON, so the two cannot disagree.
    cli.Print(ProfileViewText(view));
}

// The words are parsed before anything else, so a malformed request is refused here even when the
// main program is running and would otherwise receive it.
void CmdSet(Cli& cli)
{
    SetRequest request;
    QString error;
    if (!ParseSetRequest(cli.Options().args, request, error)) {
        cli.Fail(kExitUsage, error);
        return;
    }
    if (cli.RefusedWhileRunning() || cli.SentToProgram(cli.Options().args))
        return;
    // A trial on a session that writes nothing first: a refused value must leave the folder as
    // `show` would (a new profile's first use would otherwise be saved already).
    for (const bool trial : {true, false}) {
        CliSession s(cli.Options());
        // The DPI scale follows the connected variants; the running program has them open.
        if (const auto& turn = cli.InProgram()) {
            // Within the program the variants come from the turn. Elsewhere only a DPI change
            // looks for devices; other kinds of request do not depend on the scale. Either way
            // this has to precede the start of the session.
            s.UseVariants(turn->has10800, turn->has3360);
        } else if (request.kind == SetRequest::Kind::Dpi) {
            s.FindDevices();
        }
        if (!(trial ? StartTrialSession(cli, s) : StartSession(cli, s)) || !HoldTurnLine(cli, s))
            return;
        // A first use saves the record file only in the run that writes.
        const bool checkRecord = !trial || s.Fs().Exists(s.Profiles().RecordPath());
        // A trial without a record file skips this check, a trial with one makes it, and the
        // writing run makes it every time. It stands before ApplySetRequest, so an unreadable
        // record is not altered.
        if (std::string why; checkRecord && !s.CurrentRecordReadable(why)) {
            cli.Fail(kExitFile, QStringLiteral("%1; nothing was changed. Restore the file, or "
                                               "start over with brevakctl reset or brevakctl "
                                               "import.")
                                    .arg(Q(why)));
            return;
        }
        // Both runs apply the same request to a fresh session; the last argument is false in the
        // trial and true in the run that saves.
        const SetOutcome outcome = ApplySetRequest(s, request, !trial);
        if (outcome.code != kExitOk) {
            cli.Fail(outcome.code, outcome.message);
            return;
        }
        // The output waits for the second run, so a change is announced once and only after it was
        // made. `message` holds the error text on failure and the description of the change on
        // success.
        if (!trial) {
            const int line = s.Settings().CurrentProfile() + 1;
            cli.Object().insert("set", outcome.message);
            cli.Object().insert("profile", line);
            cli.Print(QStringLiteral("%1 (profile %2)\n").arg(outcome.message).arg(line));
        }
    }
}

void CmdProfiles(Cli& cli)
{
    if (!cli.Options().args.isEmpty()) {
        cli.Fail(kExitUsage, QStringLiteral("Usage: brevakctl profiles"));
        return;
    }
    CliSession s(cli.Options());
    if (!StartSession(cli, s))
        return;
    const ProfileList list = ReadList(s);
    QJsonArray names;
    QString text;
    for (std::size_t i = 0; i < list.names.size(); ++i) {
        names.append(Q(list.names[i]));
        // `selected` counts from 0 and is negative when no line is selected; then no row gets the
        // star and "current" below is null in the JSON.
        const bool current = static_cast<int>(i) == list.selected;
        text +=
            QStringLiteral("%1 %2  %3\n").arg(current ? "*" : " ").arg(i + 1).arg(Q(list.names[i]));
    }
    cli.Object().insert("current",
                        list.selected < 0 ? QJsonValue() : QJsonValue(list.selected + 1));
    cli.Object().insert("profiles", names);
    cli.Print(text.isEmpty() ? QStringLiteral("The profile list is empty.\n") : text);
}

// The order of the early exits matters: usage first, then a refusal while the program runs, then
// the handover to the program, and only then a session of its own on the files.
void CmdSwitch(Cli& cli)
{
    if (!OneArgument(cli, "switch N [--apply]"))
        return;
    long long number = 0;
    if (!ParseNumber(cli.Options().args[0], 1, kMaxProfiles, number)) {
        cli.Fail(
            kExitUsage,
            QStringLiteral("N must be a profile line 1..6, not \"%1\"").arg(cli.Options().args[0]));
        return;
    }
    const int n = static_cast<int>(number);
    if (cli.RefusedWhileRunning())
        return;
    const bool upload = cli.Options().apply;
    // With --apply the running program has to switch and upload, which takes its own path; a plain
    // switch is handed over like any other change.
    if (upload && cli.ThroughProgram()) {
        SwitchThroughProgram(cli, n);
        return;
    }
    if (cli.SentToProgram(cli.Options().args))
        return;
    CliSession s(cli.Options());
    if (upload)
        s.FindDevices();
    if (!StartSession(cli, s))
        return;
    ProfileStore& profiles = s.Profiles();
    // Remembered before the list is touched, as it is the line to go back to when the load fails.
    const int before = s.Settings().CurrentProfile();
    ProfileList list;
    // Writes the selection into the list file and fills `list` as well; it is used for the switch
    // and again for undoing it.
    const auto select = [&](int line) {
        return SelectProfileLine(s.Fs(), s.Ini(), profiles.BaseTextPath(), line,
                                 profiles.ReadLanguageCode(), s.Settings(), list);
    };
    if (IoResult r = select(n - 1); !r) {
        // With no names read, the error text stands alone; otherwise the failure is reported for
        // the list file.
        cli.Fail(kExitFile,
                 list.names.empty() ? Q(r.error) : FileFailure(r, profiles.BaseTextPath()));
        return;
    }
    if (IoResult r = profiles.SwitchToProfile(n - 1); !r) {
        // The list must not name a line that was not loaded.
        const bool back = before == n - 1 || select(before);
        cli.Fail(kExitFile, QStringLiteral("Cannot switch to profile %1: %2%3")
                                .arg(n)
                                .arg(r.path.empty() ? Q(r.error) : FileFailure(r, {}))
                                .arg(back ? QStringLiteral(" Profile %1 stays current.")
                                                .arg(before + 1)
                                          : QString()));
        return;
    }
    cli.Object().insert("current", n);
    // Relies on the successful select() to have left at least n names in `list`.
    cli.Object().insert("name", Q(list.names[n - 1]));
    cli.Print(QStringLiteral("Profile %1 (%2) is current.\n").arg(n).arg(Q(list.names[n - 1])));
    // The upload comes last: by now the switch is stored and reported, whatever becomes of the
    // transfer.
    if (upload)
        ApplySwitched(cli, s);
}

void CmdExport(Cli& cli)
{
    if (!OneArgument(cli, "export FILE[.json]"))
        return;
    CliSession s(cli.Options());
    if (!StartSession(cli, s))
        return;
    std::string target = cli.Options().args[0].toStdString();
    const auto slash = target.find_last_of('/');
    // Only the part after the last slash decides the format, so a folder called "old.bin" does not
    // count: "old.bin/desk" becomes "old.bin/desk.bin".
    const std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
    if (IsJsonProfileName(name)) {
        ExportJson(cli, s, target);
        return;
    }
    // ".bin" may stand anywhere in the name: "desk.bin.1" is kept as it is, "desk" becomes
    // "desk.bin".
    if (name.find(".bin") == std::string::npos)
        target += ".bin";
    const std::string labels = ProfileStore::LabelPathFor(target);
    // Both names are checked before either file is written, so a refusal leaves no half export
    // behind.
    if (RefusedOwnFile(cli, s, target) || RefusedOwnFile(cli, s, labels))
        return;
    std::unique_ptr<ScopedWriterLock> writer;
    if (!LockForExport(cli, s, {target, labels}, writer))
        return;
    // Export gets the argument as typed, while the checks, the lock and the messages use `target`.
    // The naming rule above therefore has to match the one Export follows.
    if (IoResult r = s.Profiles().Export(cli.Options().args[0].toStdString()); !r) {
        cli.Fail(kExitFile, QStringLiteral("Cannot export to %1: %2").arg(Q(target), Q(r.error)));
        return;
    }
    cli.Object().insert("record", Q(target));
    cli.Object().insert("labels", Q(labels));
    cli.Print(QStringLiteral("Exported to %1 and %2\n").arg(Q(target), Q(labels)));
}

void CmdImport(Cli& cli)
{
    if (!OneArgument(cli, "import FILE[.json]"))
        return;
    const std::string path = cli.Options().args[0].toStdString();
    const bool document =
        IsJsonProfileName(QFileInfo(cli.Options().args[0]).fileName().toStdString());
    // The name is checked before the handover, so a wrong name is refused without involving the
    // program.
    if (!document &&
        QFileInfo(cli.Options().args[0]).fileName().indexOf(QLatin1String(".bin")) < 0) {
        cli.Fail(kExitUsage,
                 QStringLiteral("%1 is not a profile: its name holds no \".bin\"").arg(Q(path)));
        return;
    }
    // The program runs in a folder of its own: it gets the file by its whole path.
    if (cli.RefusedWhileRunning() ||
        cli.SentToProgram({QFileInfo(cli.Options().args[0]).absoluteFilePath()}))
        return;
    if (document) {
        ImportJson(cli, path);
        return;
    }
    CliSession s(cli.Options());
    if (!StartSession(cli, s) || !HoldTurnLine(cli, s))
        return;
    ProfileStore& profiles = s.Profiles();
    const ImportResult result = profiles.Import(path);
    // Every status except Imported reports and returns, so the saves below run only with a profile
    // that was fully read.
    switch (result.status) {
        case ImportStatus::Imported:
            break;
        case ImportStatus::NotAProfileName:
            cli.Fail(
                kExitUsage,
                QStringLiteral("%1 is not a profile: its name holds no \".bin\"").arg(Q(path)));
            return;
        case ImportStatus::Missing:
            cli.Fail(kExitFile,
                     QStringLiteral("Cannot read %1: No such file or directory").arg(Q(path)));
            return;
        case ImportStatus::WrongSize:
            cli.Fail(kExitFile,
                     QStringLiteral("%1 is not a profile file (1885 bytes expected); nothing "
                                    "was imported")
                         .arg(Q(path)));
            return;
        case ImportStatus::Unreadable:
            cli.Fail(kExitFile, QStringLiteral("Cannot read %1: %2").arg(Q(path), Q(result.error)));
            return;
    }
    // A command has no later Apply: the imported profile is saved now.
    if (IoResult r = profiles.SaveCurrentProfile(); !r) {
        cli.Fail(kExitFile, FileFailure(r, profiles.RecordPath()));
        return;
    }
    // The labels are a second save after the record. When it fails the record is already stored,
    // unlike in ImportJson, where both belong to one save.
    if (IoResult r = profiles.WriteButtonLabels(); !r) {
        cli.Fail(kExitFile, FileFailure(r, profiles.TextPath()));
        return;
    }
    // Missing labels do not stop the import; the warning follows the saves, since it describes
    // what was stored.
    if (result.labelsMissing)
        cli.Warn(QStringLiteral("the button labels file %1 was not found; the labels were taken "
                                "from the button functions")
                     .arg(Q(result.labelsPath)));
    const int line = s.Settings().CurrentProfile() + 1;
    cli.Object().insert("profile", line);
    cli.Print(QStringLiteral("Imported %1 into profile %2.\n").arg(Q(path)).arg(line));
}

// Opens a session without starting it, so no profile or record has to be in order to list the
// macros. The missing data folder must be caught here for the same reason.
void CmdMacros(Cli& cli)
{
    if (!cli.Options().args.isEmpty()) {
        cli.Fail(kExitUsage, QStringLiteral("Usage: brevakctl macros"));
        return;
    }
    CliSession s(cli.Options());
    if (s.DataFolder().empty()) {
        cli.Fail(kExitFile,
                 QStringLiteral("No data folder: set XDG_CONFIG_HOME or HOME, or use --data-dir"));
        return;
    }
    // ReadMacros has no way to return an error; without this check a file that cannot be read
    // would not be told apart from its contents.
    if (IoResult r = s.Ini().Check(s.Profiles().MacroFilePath()); !r) {
        cli.Fail(kExitFile, FileFailure(r, s.Profiles().MacroFilePath()) +
                                QStringLiteral("; it was left as it is."));
        return;
    }
    const std::vector<MacroEntry> macros = ReadMacros(s.Ini(), s.Profiles().MacroFilePath());
    cli.Object().insert("macros", MacrosJson(macros));
    cli.Print(MacrosText(macros));
}

}  // namespace brevak::cli
