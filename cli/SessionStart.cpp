/*
 * Prepares the session of a command in an order the steps depend on: the data folder, then changes
 * left half done, then the profile itself. Real and trial runs share one path; a trial keeps the
 * profile store read-only and holds the warnings back. The writer lock is taken here only for
 * commands that do not write. Once a session is started, it can be moved to the line a job is
 * bound to, or refused because its record is damaged. Failures are reported on the Cli, and the
 * helpers at the end give file failures one wording.
 */
#include "cli/SessionStart.h"

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "platform/fs/DataFolderLock.h"
#include "profile/ProfileFileMoves.h"
#include "profile/Provisioning.h"
#include "profile/RecordFile.h"

namespace brevak::cli {

namespace {

// Commands that only read still create a missing data folder with its base files, as the main
// program's first start would; under the writer lock, so no writer sees half of it.
IoResult ProvisionFor(Cli& cli, CliSession& s)
{
    // Two cases take no lock here: a command that writes, and a folder that needs nothing created.
    // Provision still runs for both.
    if (cli.Writing() || !NeedsProvisioning(s.Fs(), s.DataFolder()))
        return s.Provision();
    // Made before the lock is taken; this step alone leaves at most an empty folder, which is then
    // filled under the lock.
    if (IoResult r = s.Fs().CreateDirectories(s.DataFolder()); !r)
        return r;
    // The object lives until the function returns, so the lock covers all of Provision. If it is
    // not held after the time given, its own result becomes the failure.
    const ScopedWriterLock writer(cli.FolderLock(), std::chrono::seconds(5));
    if (!writer.Held())
        return writer.Result();
    return s.Provision();
}

// A command that only reads still completes a set of changes a killed writer left: the files
// would otherwise show a record beside the labels and macros of the one it replaced.
IoResult FinishForReader(Cli& cli, CliSession& s)
{
    // With nothing pending no lock is taken, so a plain read does not wait for a writer. If the
    // pending set belongs to a writer still at work, the lock below waits for it.
    if (cli.Writing() || !FileChangesPending(s.Fs(), s.DataFolder()))
        return IoResult::Ok();
    const ScopedWriterLock writer(cli.FolderLock(), std::chrono::seconds(5));
    if (!writer.Held())
        return writer.Result();
    return FinishFileChanges(s.Fs(), s.DataFolder());
}

// False means there is no usable profile. True does not mean that all went well: a failed save or
// an unreadable macro file is reported with Fail, and the start goes on.
bool Start(Cli& cli, CliSession& s, bool trial)
{
    // Must come before StartUp, which can save first-use defaults: a reader or a trial is not to
    // write through the store.
    s.Profiles().SetWritable(cli.Writing() && !trial);
    if (IoResult r = ProvisionFor(cli, s); !r) {
        cli.Fail(kExitFile, s.DataFolder().empty()
                                ? Q(r.error)
                                : QStringLiteral("Cannot prepare the data folder %1: %2")
                                      .arg(Q(s.DataFolder()), Q(r.error)));
        return false;
    }
    if (IoResult r = FinishForReader(cli, s); !r) {
        cli.Fail(kExitFile, QStringLiteral("Cannot complete the unfinished changes in %1: %2")
                                .arg(Q(s.DataFolder()), Q(r.error)));
        return false;
    }
    if (IoResult r = s.StartUp(); !r) {
        // A file that cannot be read stops the command: what it shows or changes would not be
        // the user's profile.
        if (r.read) {
            cli.Fail(kExitFile, FileFailure(r, s.Profiles().TextPath()) +
                                    QStringLiteral("; it was left as it is."));
            return false;
        }
        cli.Fail(kExitFile, FileFailure(r, s.Profiles().RecordPath()));
    }
    if (const IoResult& macros = s.MacroFileProblem(); !macros)
        cli.Fail(kExitFile, MacroFileFailure(macros));
    // An empty file name means that no fallback happened.
    if (const ProfileStore::LanguageFallback& f = s.Profiles().FellBackFrom();
        !f.file.empty() && !trial)
        cli.Warn(f.unreadable
                     ? QStringLiteral("Cannot read %1 (%2): its language code is not known, the "
                                      "texts are in %3")
                           .arg(Q(f.file), Q(f.why), Q(s.Language().LanguageCode()))
                     : QStringLiteral("%1 names the language \"%2\", which is none of EN, DE, "
                                      "CHS, CHT: the texts are in %3")
                           .arg(Q(f.file), Q(f.code), Q(s.Language().LanguageCode())));
    // The call stands before the trial test, so it is made in a trial too and only the message is
    // held back.
    if (std::string path; s.Profiles().TakeRestartedRecord(path) && !trial)
        cli.Warn(QStringLiteral("%1 was missing: profile %2 starts again from the factory settings")
                     .arg(Q(path))
                     .arg(s.Settings().CurrentProfile() + 1));
    return true;
}

}  // namespace

bool StartSession(Cli& cli, CliSession& s)
{
    return Start(cli, s, false);
}

bool StartTrialSession(Cli& cli, CliSession& s)
{
    return Start(cli, s, true);
}

bool HoldTurnLine(Cli& cli, CliSession& s)
{
    const auto& turn = cli.InProgram();
    // Without a turn, or with one bound to the line already current, what StartUp loaded is right
    // as it stands.
    if (!turn || turn->line == s.Settings().CurrentProfile())
        return true;
    ProfileStore& profiles = s.Profiles();
    // Loaded before anything else is switched, so that a failure leaves the current line, the
    // texts and the captions alone.
    if (!profiles.LoadProfileRecord(turn->line)) {
        cli.Fail(kExitFile, QStringLiteral("Profile %1 has no readable record file (%2); nothing "
                                           "was changed.")
                                .arg(turn->line + 1)
                                .arg(Q(profiles.ProfileRecordPath(turn->line))));
        return false;
    }
    // From here on, all that hangs on the record follows it. ReadProfileTexts is given no line, so
    // the current profile has to be set before it, and the captions are taken from the labels
    // after it.
    s.BuildMacroSlots(s.Working());
    s.Settings().SetCurrentProfile(static_cast<uint8_t>(turn->line));
    profiles.ReadProfileTexts();
    s.Captions().SetCaptions(profiles.Labels());
    return true;
}

// True means refused and the caller has to stop, the opposite sense of the other checks here.
bool RefusedDamagedRecord(Cli& cli, CliSession& s)
{
    const ProfileStore& profiles = s.Profiles();
    if (!profiles.CurrentRecordDamaged())
        return false;
    const ProfileStore::DamagedRecord& d = profiles.Damaged();
    // A negative size marks a file that could not be read at all, so its error is shown; otherwise
    // the size found is set against the size expected.
    const QString what = d.size < 0
                             ? QStringLiteral("Cannot read %1: %2").arg(Q(d.path), Q(d.error))
                             : QStringLiteral("%1 is damaged (%2 bytes, %3 expected)")
                                   .arg(Q(d.path))
                                   .arg(d.size)
                                   .arg(kRecordFileSize);
    cli.Fail(kExitFile, QStringLiteral("%1; it was kept as it is and nothing was shown or sent. "
                                       "Reset the profile (brevakctl reset) or import one "
                                       "(brevakctl import FILE).")
                            .arg(what));
    return true;
}

QString MacroFileFailure(const IoResult& r)
{
    return FileFailure(r, {}) + QStringLiteral("; it was left as it is, and the macro slots the "
                                               "profile holds were kept.");
}

// Path and error go in with a single arg call, so a "%2" inside a file name stays as it is.
QString FileFailure(const IoResult& r, const std::string& fallbackPath)
{
    const QString path = Q(r.path.empty() ? fallbackPath : r.path);
    return (r.read ? QStringLiteral("Cannot read %1: %2") : QStringLiteral("Cannot write %1: %2"))
        .arg(path, Q(r.error));
}

}  // namespace brevak::cli
