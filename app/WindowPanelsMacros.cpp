#include <QPointer>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/WindowPanels.h"
#include "macro/MacroSlotButtons.h"
#include "macro/ui/CMacroProgramDialog.h"
#include "platform/Trace.h"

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
        if (!dialog_)
            dialog_ =
                new CMacroProgramDialog(context_.skins, services.Ini(),
                                        services.Profiles().MacroFilePath(), &context_.window);
        dialog_->SetLanguage(context_.window.Language());
        dialog_->SetButtonCaptions(captions);
        dialog_->SetStoredCaptions(
            StoredButtonCaptions(services.Ini(), services.Profiles().DataFolder()));
        const int result = dialog_->Run();
        // The window may have gone while the manager ran (shut-down ends it first, though).
        if (!dialog_)
            return false;
        FollowRenames(captions);
        if (result == QDialog::Accepted)
            dialog_->Buffers().CopyToRecord(working);
        delete dialog_.data();
        return result == QDialog::Accepted;
    }

    void CloseMacroManager() override
    {
        if (dialog_)
            dialog_->EndAsCancel();
    }

private:
    // Renames are in the macro file already, OK or not: the buttons that ran a renamed macro
    // follow it, in the window and in every profile's labels, so they still find it by name.
    void FollowRenames(const ButtonCaptions& shown)
    {
        AppServices& services = context_.services;
        ButtonCaptions captions = shown;
        int changed = 0;
        for (const auto& [from, to] : dialog_->Model().Renames()) {
            changed += RenameMacroInCaptions(captions, from, to);
            const IoResult stored = RenameMacroInStoredCaptions(
                services.Ini(), services.Profiles().DataFolder(), from, to);
            if (!stored)
                Trace("Labels naming macro %s: %s", from.c_str(), stored.error.c_str());
        }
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
