// One sane settings panel context: factory-default record, the build's skins, a language, and
// a pointer backend that takes only the settings a test names.
#pragma once

#include <QImage>
#include <QRect>
#include <memory>
#include <set>

#include "device/PointerSettings.h"
#include "panels/SettingsPanel.h"
#include "profile/LanguageTable.h"
#include "profile/SettingsStore.h"
#include "skin/SkinImages.h"

class QWidget;

namespace brevak::test {

class PartialPointer final : public PointerSettingsBackend {
public:
    bool SetPointerPrecision(bool) override { return Supports(PointerSetting::Precision); }
    bool SetPointerSpeed(int) override { return Supports(PointerSetting::Speed); }
    bool SetWheelScrollLines(int lines) override
    {
        return Supports(lines == kScrollOneScreen ? PointerSetting::OneScreen
                                                  : PointerSetting::WheelLines);
    }
    bool SetDoubleClickTime(int) override { return Supports(PointerSetting::DoubleClick); }
    std::string Name() const override { return "partial"; }
    bool Supports(PointerSetting setting) const override { return taken.count(setting) != 0; }

    std::set<PointerSetting> taken{std::begin(kPointerSettings), std::end(kPointerSettings)};
};

struct PanelFixture {
    explicit PanelFixture(const char* languageCode = "EN");

    SettingsStore settings;
    LanguageTable language;
    SkinImages skins;
    PartialPointer partialPointer;
    PointerSettingsBackend* pointer = &partialPointer;
    int selectionClears = 0;

    SettingsPanelContext Context();
    SettingsRecord& Record() { return settings.Working(); }
};

// The panel's picture as it paints now.
QImage Render(QWidget& panel);
// Pixels of the "not available" note's colour inside box.
int UnavailablePixels(const QImage& picture, const QRect& box);

}  // namespace brevak::test
