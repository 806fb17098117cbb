#include <QPointer>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/WindowPanels.h"
#include "macro/MacroRename.h"
#include "macro/MacroSlotButtons.h"
#include "macro/ui/CMacroProgramDialog.h"
#include "platform/Trace.h"
#include "profile/ProfileFileMoves.h"
#include "profile/ProfileList.h"

namespace brevak {
namespace {

// The main window's one macro manager, made at each opening and deleted when it closes: the
// program spends its life in the tray, and the window is quick to build again.
class MacroManagerWindow final : public MacroManagerCalls {
public:
    explicit MacroManagerWindow(const WindowPanelsContext& context) : context_(context) {}

    bool RunMacroManager(const ButtonCaptions& captions, SettingsRecord& working) override
    {
        if (dialog_ && dialog_->isVisible())
            return false;
        AppServices& services = context_.services;
        if (!dialog_) {
            dialog_ =
                new CMacroProgramDialog(context_.skins, services.Ini(),
                                        services.Profiles().MacroFilePath(), &context_.window);
            dialog_->SetAskFn([this](QWidget*, const QString& text, const QString& caption) {
                return context_.window.Ask(text, caption);
            });
            // The labels naming a renamed macro follow in the same step as the macro file, so
            // no kill leaves a button naming another macro.
            dialog_->SetRenameWrites(
                RenameWithLabels(services.Fs(), services.Profiles().DataFolder()));
        }
        dialog_->SetLanguage(context_.window.Language());
        dialog_->SetButtonCaptions(captions);
        dialog_->SetStoredCaptions(
            StoredButtonCaptions(services.Ini(), services.Profiles().DataFolder()));
        // Every change reaches the files at once (a kill loses nothing); Cancel returns them.
        const FileChanges before = Snapshot();
        const int result = dialog_->Run();
        // The window may have gone while the manager ran (shut-down ends it first, though).
        if (!dialog_)
            return false;
        // Built again at the next opening: a hidden manager only holds memory.
        const bool accepted = result == QDialog::Accepted;
        if (accepted) {
            FollowRenames(captions);
            dialog_->Buffers().CopyToRecord(working);
        } else {
            Restore(before);
        }
        delete dialog_.data();
        return accepted;
    }

    void CloseMacroManager() override
    {
        if (dialog_)
            dialog_->EndAsCancel();
    }

private:
    // The macro file and every label file, as they are now.
    FileChanges Snapshot()
    {
        FileSystem& fs = context_.services.Fs();
        const std::string& folder = context_.services.Profiles().DataFolder();
        std::vector<std::string> names = {"record.ini", "str.ini"};
        for (int i = 0; i < kMaxProfiles; ++i) names.push_back("str" + std::to_string(i) + ".ini");
        FileChanges files;
        for (const std::string& name : names) {
            std::string bytes;
            if (!fs.Exists(folder + name))
                files[name] = std::nullopt;
            else if (fs.ReadFile(folder + name, bytes))
                files[name] = std::move(bytes);
            // One that cannot be read is left as it is.
        }
        return files;
    }

    void Restore(const FileChanges& before)
    {
        FileSystem& fs = context_.services.Fs();
        const std::string& folder = context_.services.Profiles().DataFolder();
        FileChanges changed;
        for (const auto& [name, bytes] : before) {
            std::string now;
            const bool exists = fs.Exists(folder + name);
            if (exists != bytes.has_value() ||
                (exists && (!fs.ReadFile(folder + name, now) || now != *bytes)))
                changed[name] = bytes;
        }
        if (IoResult r = WriteFilesTogether(fs, folder, changed); !r) {
            Trace("Restoring the macro files failed: %s", r.error.c_str());
            context_.window.ShowMessage(QString::fromStdString(context_.window.Language().Text(
                                                                   TextId::TextProfileFilesFailed))
                                            .arg(QString::fromStdString(r.error)),
                                        QString::fromStdString(context_.window.Language().Text(
                                            TextId::TextProfileWarning)));
        }
    }

    // After OK, the window's buttons that ran a renamed macro follow it, so they still find it
    // by name (every profile's labels followed each rename as it happened).
    void FollowRenames(const ButtonCaptions& shown)
    {
        ButtonCaptions captions = shown;
        int changed = 0;
        for (const auto& [from, to] : dialog_->Model().Renames())
            changed += RenameMacroInCaptions(captions, from, to);
        if (changed == 0)
            return;
        LabelStrings labels{};
        std::copy(captions.begin(), captions.end(), labels.begin());
        context_.window.SetCaptions(labels);
    }

    WindowPanelsContext context_;
    QPointer<CMacroProgramDialog> dialog_;
};

}  // namespace

std::unique_ptr<MacroManagerCalls> MakeMacroManager(const WindowPanelsContext& context)
{
    return std::make_unique<MacroManagerWindow>(context);
}

}  // namespace brevak
