// What the lighting and pointer panel tests add to the panel fixture: a pointer backend that
// takes only the settings a test names, and reading the picture a panel paints.
#pragma once

#include <QImage>
#include <QRect>
#include <iterator>
#include <set>

#include "PanelSupport.h"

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

// The fixture's context with another pointer backend.
SettingsPanelContext ContextWith(PanelFixture& fixture, PointerSettingsBackend& pointer);
// The panel's picture as it paints now.
QImage Render(QWidget& panel);
// Pixels of the "not available" note's colour inside box.
int UnavailablePixels(const QImage& picture, const QRect& box);

}  // namespace brevak::test
