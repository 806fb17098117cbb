// The main window's side of the profile document: Load reads it into the working copy, with the
// macros it brings held until Apply writes them with the profile (so Discard leaves none
// behind); Save writes it for the shown profile or a saved line.
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>

#include "app/AppServices.h"
#include "app/ApplyProgressOverlay.h"
#include "app/CMouseConfigurationDlg.h"
#include "exchange/ProfileDocumentExport.h"
#include "exchange/ProfileJsonImport.h"
#include "exchange/StrictJson.h"
#include "macro/MacroSlotButtons.h"
#include "platform/Trace.h"
#include "profile/DpiRules.h"
#include "profile/ProfileFileMoves.h"
#include "profile/ProfileList.h"
#include "profile/RecordFile.h"

namespace brevak {

namespace {

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

// Checks, read and parse all come before the first change to the window, so a refused document
// leaves the working copy and importedMacros_ as they were. After that the order matters:
// TakeImported fills the working copy, then ShowImportOnLine makes the chosen line current and
// refreshes the panels from it.
bool CMouseConfigurationDlg::ImportDocument(const QString& path, int line)
{
    ProfileStore& profiles = services_.Profiles();
    SettingsStore& settings = services_.Settings();
    const QString caption = Q(language_.Text(TextId::TextProfileWarning));
    const auto text = [this](TextId id) { return Q(language_.Text(id)); };
    const QFileInfo info(path);
    // Only a regular file is read: a pipe or a device could block the window forever.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        ShowMessage(text(TextId::TextProfileDocumentBad).arg(path, "it is no regular file"),
                    caption);
        return false;
    }
    // The read is capped at kMaxDocumentBytes, and EFBIG is told apart so that an oversized file
    // gets its own message. A missing path or a directory passes the check above and is reported
    // here with the read's own error.
    std::string bytes;
    if (IoResult r = services_.Fs().ReadFile(path.toStdString(), bytes, kMaxDocumentBytes); !r) {
        ShowMessage(r.code == EFBIG
                        ? text(TextId::TextProfileDocumentBad).arg(path, "it is larger than 1 MB")
                        : text(TextId::TextProfileImportFailed).arg(path, Q(r.error)),
                    caption);
        return false;
    }
    // A line outside 0 to kMaxProfiles - 1 stands for the profile in use: -1 with profile 2
    // current gives target 2.
    const int target = line >= 0 && line < kMaxProfiles ? line : settings.CurrentProfile();
    // Read against a staged macro file: the folder is written only at Apply.
    StagedFileSystem scratch(services_.Fs(), profiles.DataFolder());
    // The scratch ini and the staged files behind it last only for this call. What outlives them
    // is the plan, above all plan.addedMacros.
    PrivateProfile scratchIni(scratch);
    JsonImportPlan plan;
    DocumentProblem problem;
    if (!PrepareJsonImport(bytes, scratchIni, profiles.MacroFilePath(), target, &language_, plan,
                           problem)) {
        Trace("Import of %s refused: %s", qPrintable(path), problem.message.c_str());
        ShowMessage(text(problem.notADocument ? TextId::TextProfileDocumentBad
                                              : TextId::TextProfileDocumentRefused)
                        .arg(path, Q(problem.message)),
                    caption);
        return false;
    }
    // Value-initialised, so entries beyond those in plan.labels stay empty. LabelStrings must be
    // at least as long as plan.labels, because std::copy does not check.
    LabelStrings labels{};
    std::copy(plan.labels.begin(), plan.labels.end(), labels.begin());
    profiles.TakeImported(plan.record, labels);
    // Replaces the list rather than adding to it: macros held from an earlier import go, even when
    // this document brings none.
    importedMacros_ = plan.addedMacros;
    // While the worker runs, the overlay is left alone and the notices are not shown; the import
    // still goes through.
    if (!plan.notices.empty() && !worker_->IsRunning()) {
        QStringList notices;
        for (const std::string& n : plan.notices) notices << Q(n);
        overlay_->Begin(text(TextId::TextProfileLoad), captionFont_);
        overlay_->Finish(text(TextId::TextProfileDocumentNotices).arg(path, notices.join("; ")),
                         false);
    }
    ShowImportOnLine(line);
    CheckUnapplied();
    return true;
}

// Writes one profile as a JSON document and returns true only once the file is written. A negative
// line or the current one exports the window's working copy with its unapplied edits; another line
// is read from its saved files without becoming current.
bool CMouseConfigurationDlg::ExportDocument(const QString& path, int line,
                                            const QString& profileName)
{
    ProfileStore& profiles = services_.Profiles();
    SettingsStore& settings = services_.Settings();
    const QString caption = Q(language_.Text(TextId::TextProfileWarning));
    const auto text = [this](TextId id) { return Q(language_.Text(id)); };
    // From here on the target counts, not the typed path: "fast" becomes "fast.json", and the
    // own-file check, the messages and the write must all use that name.
    const QString target = IsJsonProfileName(QFileInfo(path).fileName().toStdString())
                               ? path
                               : path + QStringLiteral(".json");
    // The dialog asked about the name as typed, not the one with ".json" added.
    if (target != path && QFileInfo::exists(target) &&
        !Ask(text(TextId::TextProfileReplaceQuestion).arg(target), caption))
        return false;
    // Traces and shows the reason, then returns false, so that each later failure can leave with a
    // single return fail(...).
    const auto fail = [&](const std::string& why) {
        Trace("Export to %s failed: %s", qPrintable(target), why.c_str());
        ShowMessage(text(TextId::TextProfileExportFailed).arg(target, Q(why)), caption);
        return false;
    };
    // Must stay ahead of the write: it keeps an export from replacing a file the program itself
    // depends on.
    if (profiles.IsOwnFile(target.toStdString()))
        return fail(target.toStdString() + " is one of the program's own files in " +
                    profiles.DataFolder() + "; nothing was written");
    ProfileContent content;
    content.name = profileName.toStdString();
    // The scale follows the mice connected at the moment of export, not the profile or the line
    // being exported.
    const DeviceLink& link = services_.Link();
    content.scale = ScaleForVariants(link.IsConnected(MouseVariant::Mouse10800),
                                     link.IsConnected(MouseVariant::Mouse3360));
    // The clicked line's saved profile; the one shown with the window's edits.
    if (line < 0 || line == settings.CurrentProfile()) {
        // Refused even though the data would come from the window and not from the damaged file.
        if (profiles.CurrentRecordDamaged())
            return fail("The profile file " + profiles.Damaged().path +
                        " is damaged; nothing was exported. A reset or an import replaces it.");
        content.record = settings.Working();
        content.labels = Captions();
    } else {
        // Record and captions live in separate files for each line, so both paths are built from
        // the same line number.
        const std::string source = profiles.ProfileRecordPath(line);
        std::string bytes;
        // DecodeRecordFile needs somewhere to put the flag; the export makes no use of it.
        uint8_t flag = 0;
        if (IoResult r = services_.Fs().ReadFile(source, bytes); !r)
            return fail(source + ": " + r.error);
        if (!DecodeRecordFile(bytes, content.record, flag))
            return fail("The profile file " + source + " is damaged; nothing was exported.");
        content.labels = ReadStoredCaptions(services_.Ini(), profiles.ProfileTextPath(line),
                                            profiles.LabelSection());
    }
    // The whole document is built in memory before the target is touched. The string_view below
    // borrows its bytes, so document has to outlive the write.
    const QByteArray document =
        ExportProfileDocument(services_.Ini(), profiles.MacroFilePath(), content);
    if (IoResult r = services_.Fs().WriteFileAtomic(
            target.toStdString(), std::string_view(document.constData(), document.size()));
        !r)
        return fail(r.error);
    TellExported(profileName, {target});
    return true;
}

// Shared by both kinds of export: a document names one file, a .bin export names the profile and
// its label file, joined by a comma.
void CMouseConfigurationDlg::TellExported(const QString& profileName, const QStringList& files)
{
    if (worker_->IsRunning())
        return;
    overlay_->Begin(Q(language_.Text(TextId::TextProfileSave)), captionFont_);
    // The two-argument arg() fills both places in one pass, so a profile name containing "%1" is
    // not itself substituted.
    overlay_->Finish(
        Q(language_.Text(TextId::TextProfileExported)).arg(profileName, files.join(", ")), false);
}

// Prepares the working record's macro slots for an Apply. Held macros are added to a staged macro
// file here, and SaveApplied adds them again to the ini it is given. On false neither the captions
// nor the working record has been changed here.
bool CMouseConfigurationDlg::BuildApplySlots()
{
    // A reference, so the slots are built straight into the settings store's working copy.
    SettingsRecord& working = services_.Settings().Working();
    if (importedMacros_.empty()) {
        services_.BuildMacroSlots(working, Captions());
        return true;
    }
    ProfileStore& profiles = services_.Profiles();
    StagedFileSystem staged(services_.Fs(), profiles.DataFolder());
    PrivateProfile ini(staged);
    std::vector<std::pair<std::string, std::string>> renamed;
    std::string problem;
    // The macro manager may have filled the slots or taken a name since the import.
    if (!AddImportedMacros(ini, profiles.MacroFilePath(), importedMacros_, renamed, problem)) {
        ShowMessage(Q(language_.Text(TextId::TextProfileMacrosNotAdded)).arg(Q(problem)),
                    Q(language_.Text(TextId::TextProfileWarning)));
        return false;
    }
    // Renames must reach the captions before RebuildMacros, which reads Captions() afresh;
    // otherwise a button would still carry the name the macro had in the document.
    if (!renamed.empty()) {
        ButtonCaptions captions = Captions();
        for (const auto& [from, to] : renamed) RenameMacroInCaptions(captions, from, to);
        LabelStrings labels{};
        std::copy(captions.begin(), captions.end(), labels.begin());
        SetCaptions(labels);
    }
    // Goes through the staged ini because that is where the imported macros were just added.
    RebuildMacros(ini, profiles.MacroFilePath(), Captions(), working);
    return true;
}

// Saves the profile with its labels after an upload, and passes the held macros along as a step of
// the same save, so a macro failure comes back through the store's result.
IoResult CMouseConfigurationDlg::SaveApplied()
{
    ProfileStore& profiles = services_.Profiles();
    if (uploadKind_ != UploadKind::Apply)
        importedMacros_.clear();  // a reset keeps none of the import
    if (importedMacros_.empty())
        return profiles.SaveProfileWithLabels();
    return profiles.SaveProfileWithLabels([&](PrivateProfile& ini) {
        // Filled by the call but not read: BuildApplySlots has already put new names into the
        // captions.
        std::vector<std::pair<std::string, std::string>> renamed;
        std::string problem;
        // AddImportedMacros gives only a text for its failure, so the error code is supplied here.
        if (!AddImportedMacros(ini, profiles.MacroFilePath(), importedMacros_, renamed, problem))
            return IoResult::Fail(problem, ENOSPC).About(profiles.MacroFilePath(), false);
        return IoResult::Ok();
    });
}

}  // namespace brevak
