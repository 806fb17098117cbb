// The function menu of the seven button drop-downs: the owner-drawn popup of the catalogue, and
// the commands that write a button's function into the working record (the keyboard key and the
// macro through their dialogs).
#pragma once

#include <QFont>
#include <QPoint>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "panels/ButtonMenuCalls.h"
#include "profile/LanguageTable.h"
#include "skin/CSkinDialog.h"

class QAction;
class QMenu;
class QRect;
class QSize;

namespace brevak {

class CExMenu;
class SkinImages;

// What the desktop does with a function that has no meaning of its own on Linux (the tooltip of
// its menu item and of a drop-down that holds it); nothing for the others.
std::optional<TextId> FunctionTip(int menuId);

// Where a menu of this size goes when it should open at `wanted`: moved in just far enough to
// stay on `screen`.
QPoint KeepMenuOnScreen(QPoint wanted, QSize size, const QRect& screen);

// What the menu borrows; all of it outlives the menu.
struct ButtonMenuContext {
    QWidget* owner;                 // parent of the menu and the dialogs
    const LanguageTable& language;  // the window's table; it changes with the profile
    SkinImages& skins;
    std::function<QFont()> itemFont;                       // the menu items' font
    std::function<std::vector<std::string>()> macroNames;  // the macro file's names, in slot order
    SkinMessageFn showMessage = DesktopMessageBox();
};

class ButtonFunctionMenu final : public ButtonMenuCalls {
public:
    // Shows a menu at a screen position and returns the chosen action (null when none); the
    // desktop's QMenu::exec unless a test puts its own.
    using MenuRunner = std::function<QAction*(QMenu& menu, QPoint globalPos)>;

    explicit ButtonFunctionMenu(ButtonMenuContext context);

    void CopyDpiCaptions() override;
    void RunButtonFunctionMenu(int button, QPoint globalPos, SettingsRecord& working,
                               std::string& caption) override;

    // The popup of a button, filled from the catalogue in the current language.
    std::unique_ptr<CExMenu> BuildMenu(int button) const;
    // Carries out a menu command for a button: true when the record and `caption` changed.
    // Ids outside the catalogue, and a dialog that ends with Cancel, change nothing.
    bool RunCommand(int menuId, int button, SettingsRecord& working, std::string& caption);

    void SetMenuRunner(MenuRunner runner) { runner_ = std::move(runner); }
    // Called when the menu has closed, before its command runs (the window clears its selection).
    void SetMenuClosedHandler(std::function<void()> handler) { onClosed_ = std::move(handler); }

private:
    std::string DpiCaption(int menuId) const;
    bool AssignKey(int button, SettingsRecord& working, std::string& caption);
    bool AssignMacro(int button, SettingsRecord& working, std::string& caption);

    ButtonMenuContext context_;
    MenuRunner runner_;
    std::function<void()> onClosed_;
    // The DPI captions as copied at start-up, and the language they were copied in.
    std::array<std::string, 3> dpiCaptions_;
    std::string dpiLanguage_;
    bool dpiCopied_ = false;
};

}  // namespace brevak
