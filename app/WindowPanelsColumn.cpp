#include <QPointer>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "app/WindowPanels.h"
#include "panels/CDlgadvance.h"
#include "panels/SettingsColumnView.h"

namespace brevak {

namespace {

// The column in the main window's right column, inside its skinned scroll window.
class SettingsColumn final : public SettingsColumnCalls {
public:
    explicit SettingsColumn(const WindowPanelsContext& context)
        : language_(context.window.Language()),
          view_(new SettingsColumnView(
              SettingsPanelContext{context.services.Settings(), context.window.Language(),
                                   context.skins, context.services.Pointer(),
                                   [w = &context.window] { w->ClearButtonSelection(); }},
              &context.window))
    {
        view_->setGeometry(layout::kContainer);
        view_->show();
        languageCode_ = language_.LanguageCode();
    }
    // A host replaced in tests takes its column out of the window.
    ~SettingsColumn() override { delete view_.data(); }

    void CollapseAll() override
    {
        Retranslate();
        view_->Column().CollapseAll();
    }
    void RefreshPanels() override
    {
        Retranslate();
        view_->Column().RefreshPanels();
    }
    void SetPadPresent(bool present) override
    {
        Retranslate();
        view_->Column().SetPadPresent(present);
    }
    void PlaceHeaders() override { view_->Column().PlaceHeaders(); }
    void SetFineScale(bool fine) override { view_->Column().SetFineScale(fine); }

private:
    // The table is rebuilt when a profile names another language; the column follows at the
    // next call that shows it again.
    void Retranslate()
    {
        if (language_.LanguageCode() == languageCode_ && language_.IsBuilt() == built_)
            return;
        languageCode_ = language_.LanguageCode();
        built_ = language_.IsBuilt();
        view_->Column().RetranslateUi();
    }

    const LanguageTable& language_;
    QPointer<SettingsColumnView> view_;  // a child of the window
    std::string languageCode_;
    bool built_ = false;
};

}  // namespace

std::unique_ptr<SettingsColumnCalls> MakeSettingsColumn(const WindowPanelsContext& context)
{
    return std::make_unique<SettingsColumn>(context);
}

}  // namespace brevak
