// The main window's side of the profile list's requests: switching, initialising, importing and
// exporting profiles, with the file dialogs and every failure told to the user.
#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "app/AppServices.h"
#include "app/ApplyProgressOverlay.h"
#include "app/CMouseConfigurationDlg.h"

#include "app/TrayIcon.h"
#include "platform/Trace.h"
#include "profile/ProfileList.h"

namespace brevak {

namespace {

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

bool NameHoldsBin(const QString& path)
{
    return QFileInfo(path).fileName().contains(QLatin1String(".bin"));
}

}  // namespace

void CMouseConfigurationDlg::ShowMessage(const QString& text, const QString& caption)
{
    if (hooks_.showError)
        hooks_.showError(this, text, caption);
}

bool CMouseConfigurationDlg::Ask(const QString& text, const QString& caption)
{
    return hooks_.askOkCancel && hooks_.askOkCancel(this, text, caption);
}

bool CMouseConfigurationDlg::OnProfileAction(int action, int line, const QString& profileName)
{
    ProfileStore& profiles = services_.Profiles();
    SettingsStore& settings = services_.Settings();
    const QString caption = Q(language_.Text(TextId::TextProfileWarning));
    const auto text = [this](TextId id) { return Q(language_.Text(id)); };
    // The home folder or the one used last, with the profile's name: the data folder's files
    // are the program's own, which an export refuses.
    const auto choose = [this, &profileName](bool save) {
        const QString folder = profileFolder_.isEmpty() ? QDir::homePath() : profileFolder_;
        const QString start = QDir(folder).filePath(FileNameForProfile(profileName) + ".bin");
        ProfileFileChoice choice = chooseFile_ ? chooseFile_(this, save, start)
                                               : ChooseProfileFile(this, save, start, language_);
        if (!choice.path.isEmpty())
            profileFolder_ = QFileInfo(choice.path).absolutePath();
        return choice;
    };

    switch (action) {
        case 0: {
            const ProfileFileChoice choice = choose(false);
            const QString& path = choice.path;
            if (path.isEmpty())
                return false;
            if (ChoiceIsDocument(choice))
                return ImportDocument(path, line);
            const QFileInfo info(path);
            // Only a regular file is read: a pipe or a device could block the window forever.
            if (info.exists() && !info.isFile() && !info.isDir()) {
                ShowMessage(text(TextId::TextProfileImportNotProfile).arg(path), caption);
                return false;
            }
            const ImportResult r = profiles.Import(path.toStdString());
            switch (r.status) {
                case ImportStatus::Imported:
                    // The pair brings no macros: those of an earlier document go with it.
                    importedMacros_.clear();
                    // Told in the window, as the command line tells it: no box to dismiss.
                    if (r.labelsMissing && !worker_->IsRunning()) {
                        overlay_->Begin(text(TextId::TextProfileLoad), captionFont_);
                        overlay_->Finish(text(TextId::TextImportLabelsMissing).arg(Q(r.labelsPath)),
                                         true);
                    }
                    ShowImportOnLine(line);
                    return true;
                case ImportStatus::NotAProfileName:
                case ImportStatus::WrongSize:
                    ShowMessage(text(TextId::TextProfileImportNotProfile).arg(path), caption);
                    return false;
                case ImportStatus::Missing:
                    ShowMessage(text(TextId::TextProfileImportFailed)
                                    .arg(path, Q(IoResult::FromErrno(ENOENT).error)),
                                caption);
                    return false;
                case ImportStatus::Unreadable:
                    ShowMessage(text(TextId::TextProfileImportFailed).arg(path, Q(r.error)),
                                caption);
                    return false;
            }
            return false;
        }
        case 1: {
            const ProfileFileChoice choice = choose(true);
            const QString& path = choice.path;
            if (path.isEmpty())
                return false;
            if (ChoiceIsDocument(choice))
                return ExportDocument(path, line, profileName);
            const QString target = NameHoldsBin(path) ? path : path + ".bin";
            // The dialog asked about the name as typed, not the one with ".bin" added.
            if (target != path && QFileInfo::exists(target) &&
                !(hooks_.askOkCancel &&
                  hooks_.askOkCancel(this, text(TextId::TextProfileReplaceQuestion).arg(target),
                                     caption)))
                return false;
            // The clicked line's saved profile; the one shown with the window's edits.
            const bool shown = line < 0 || line == settings.CurrentProfile();
            const IoResult exported = shown ? profiles.Export(path.toStdString())
                                            : profiles.ExportSavedProfile(line, path.toStdString());
            if (IoResult r = exported; !r) {
                Trace("Export to %s failed: %s", qPrintable(target), r.error.c_str());
                ShowMessage(text(TextId::TextProfileExportFailed).arg(target, Q(r.error)), caption);
                return false;
            }
            TellExported(profileName,
                         {target, Q(ProfileStore::LabelPathFor(target.toStdString()))});
            return true;
        }
        case 2:
        case 3:
            if (IoResult r = SwitchProfileLine(line, action == 3); !r) {
                ShowMessage(text(TextId::TextProfileSaveFailed).arg(Q(r.error)), caption);
                return false;
            }
            return true;
        default:
            return false;
    }
}

void CMouseConfigurationDlg::ShowImportOnLine(int line)
{
    // The record now in the working copy is the chosen line's until the next switch: Apply
    // saves it there.
    SettingsStore& settings = services_.Settings();
    if (line >= 0 && line < kMaxProfiles) {
        if (lineBeforeImport_ < 0 && line != settings.CurrentProfile())
            lineBeforeImport_ = settings.CurrentProfile();
        settings.SetCurrentProfile(static_cast<uint8_t>(line));
        settings.SetLastSwitchedProfile(line);
    }
    // Another profile is shown: the settings column starts closed, as at start.
    panels_->CollapseAll();
    panels_->RefreshPanels();
    settings.NotifyWorkingChanged();
}

IoResult CMouseConfigurationDlg::SwitchProfileLine(int line, bool initialise)
{
    SettingsStore& settings = services_.Settings();
    // Closing on the line in use loads nothing: an import there stays unapplied.
    const bool loads = initialise || line != settings.LastSwitchedProfile();
    ProfileStore& profiles = services_.Profiles();
    const IoResult r =
        initialise ? profiles.InitialiseProfile(line) : profiles.SwitchToProfile(line);
    buttonsExpanded_ = false;
    axisExpanded_ = false;
    ApplyLeftColumn();
    update(layout::kLeftColumnAfterAxis);
    // Another profile is shown: the settings column starts closed, as at start.
    panels_->CollapseAll();
    panels_->RefreshPanels();
    if (loads)
        MarkApplied();
    if (r) {
        const TrayProfiles names = TrayProfileList();
        const int current = settings.CurrentProfile();
        Announce(Q(language_.Text(TextId::TextAccProfileSwitched))
                     .arg(current < names.names.size() ? names.names[current]
                                                       : QString::number(current + 1)));
        emit profileSwitched(current);
    }
    return r;
}

}  // namespace brevak
