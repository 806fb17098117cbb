// A button-function menu over a language table, with a menu runner that picks by menu id, and
// a way to act on the modal dialog that a command opens.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panels/ButtonFunctionMenu.h"
#include "profile/FactoryDefaults.h"
#include "profile/LanguageTable.h"
#include "skin/SkinImages.h"

namespace brevak::test {

struct MenuFixture {
    explicit MenuFixture(const std::string& languageCode = "EN");

    LanguageTable language;
    SkinImages skins;
    std::vector<std::string> macroNames;
    QStringList messages;    // "caption|text"
    QStringList menuEvents;  // "closed", then the command's effects
    std::unique_ptr<ButtonFunctionMenu> menu;
    SettingsRecord record{};
    int pickId = 0;  // what the runner picks; 0 closes the menu with nothing
    QPoint shownAt;  // where the runner was asked to show the menu

    // Opens button's menu, picks pickId, returns the caption afterwards.
    std::string Pick(int button, int id, std::string caption = "before");
};

// Runs `act` on the next modal dialog as soon as it is shown (the dialog's exec() blocks).
void OnNextDialog(std::function<void(QWidget* dialog)> act);

// A key press or release as X11 delivers it.
void SendKey(QWidget* target, quint32 keysym, int qtKey, bool release, bool autoRepeat = false,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace brevak::test
