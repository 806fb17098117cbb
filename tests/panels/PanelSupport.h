// One sane set of what the settings panels borrow: a settings store, a language table, the
// build's skins and a pointer backend that takes nothing.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "app/VirtualServices.h"
#include "panels/SettingsPanel.h"
#include "profile/LanguageTable.h"
#include "profile/SettingsStore.h"
#include "skin/SkinImages.h"

namespace brevak::test {

struct PanelFixture {
    // skinDir empty: the build's skins.
    explicit PanelFixture(const char* language = "EN", const QString& skinDir = {});

    SettingsStore settings;
    LanguageTable language;
    SkinImages skins;
    NoPointer pointer;
    int selectionClears = 0;

    SettingsPanelContext Context();
    SettingsRecord& Working() { return settings.Working(); }
};

// Saves image as name.png below BREVAK_RENDER_DIR when that is set (for looking at the
// windows); does nothing otherwise.
void SaveRender(const QImage& image, const QString& name);

}  // namespace brevak::test
