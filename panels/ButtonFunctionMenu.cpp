/*
 * Builds the popup that gives a mouse button its function and carries out the chosen entry on the
 * settings record. RunButtonFunctionMenu ties the steps together: BuildMenu fills the popup from
 * the catalogue, KeepMenuOnScreen places it, and the chosen id goes to RunCommand once the popup
 * is gone. RunCommand assigns a catalogue function directly or asks for details through the
 * dialogs of AssignKey and AssignMacro. The caption passed by reference is replaced only after an
 * assignment succeeds. Texts stored by CopyDpiCaptions are used for the DPI entries as long as the
 * language has not changed.
 */
#include "panels/ButtonFunctionMenu.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "macro/KeyTables.h"
#include "macro/ui/CMacroDialog.h"
#include "panels/CSingleDialog.h"
#include "profile/ButtonFunctions.h"
#include "profile/LanguageTable.h"
#include "skin/CExMenu.h"

namespace brevak {

namespace {

// Start of three consecutive ids, 2020 to 2022, in the order of kDpiTexts. The id minus this value
// is the index into kDpiTexts and dpiCaptions_, so the order must stay the same in all three.
constexpr int kFirstDpiId = 2020;
constexpr int kKeyId = 2011;
constexpr int kMacroId = 2012;
// Submenu entries need ids of their own for the owner-drawn items; none is a command.
constexpr int kFirstSubmenuId = 2100;

constexpr TextId kDpiTexts[3] = {TextId::TextDpiUp, TextId::TextDpiDown, TextId::TextDpiLoop};

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

bool IsDpiId(int menuId)
{
    return menuId >= kFirstDpiId && menuId < kFirstDpiId + 3;
}

}  // namespace

std::optional<TextId> FunctionTip(int menuId)
{
    // The additional commands "My computer", "Search Computer" and "Run".
    switch (menuId) {
        case 2030:
            return TextId::TextTipMyComputer;
        case 2032:
            return TextId::TextTipSearch;
        case 2036:
            return TextId::TextTipRun;
        default:
            return std::nullopt;
    }
}

// QRect::right() and bottom() name the last pixel inside, hence the + 1. On a screen from 0 to
// 1919, a menu 200 wide wanted at 1800 moves to 1919 + 1 - 200 = 1720. A menu larger than the
// screen would put the upper limit below the lower one, which std::clamp does not allow; std::max
// prevents that, and the menu starts at the left or top edge.
QPoint KeepMenuOnScreen(QPoint wanted, QSize size, const QRect& screen)
{
    const int x = std::clamp(wanted.x(), screen.left(),
                             std::max(screen.left(), screen.right() + 1 - size.width()));
    const int y = std::clamp(wanted.y(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

ButtonFunctionMenu::ButtonFunctionMenu(ButtonMenuContext context) : context_(std::move(context)) {}

// The language code is stored with the texts so that DpiCaption can tell whether they still match
// the table. Until this has run, dpiCopied_ makes DpiCaption read the table directly.
void ButtonFunctionMenu::CopyDpiCaptions()
{
    for (int k = 0; k < 3; ++k) dpiCaptions_[k] = context_.language.Text(kDpiTexts[k]);
    dpiLanguage_ = context_.language.LanguageCode();
    dpiCopied_ = true;
}

// The caller must check IsDpiId first, since the id becomes an array index unchecked: 2021 gives
// 1, the text of TextDpiDown.
std::string ButtonFunctionMenu::DpiCaption(int menuId) const
{
    const int k = menuId - kFirstDpiId;
    // A copy from another language would be stale: the table then speaks for itself.
    if (dpiCopied_ && dpiLanguage_ == context_.language.LanguageCode())
        return dpiCaptions_[k];
    return context_.language.Text(kDpiTexts[k]);
}

std::unique_ptr<CExMenu> ButtonFunctionMenu::BuildMenu(int button) const
{
    const QFont font = context_.itemFont ? context_.itemFont() : QFont();
    auto menu = std::make_unique<CExMenu>(nullptr, context_.owner);
    menu->setFont(font);
    int submenuId = kFirstSubmenuId;
    // A nonzero menuId is a command on the top level; zero marks an entry that opens a submenu.
    for (const FunctionMenuEntry& entry : BuildFunctionMenu(button, context_.language)) {
        if (entry.menuId != 0) {
            menu->AppendItem(entry.menuId, Q(entry.caption));
            continue;
        }
        // The popup is the submenu's parent, so deleting the popup deletes the submenu too.
        auto* sub = new CExMenu(nullptr, menu.get());
        sub->setFont(font);
        for (const FunctionMenuEntry& item : entry.submenu) {
            QAction* action = sub->AppendItem(
                item.menuId, Q(IsDpiId(item.menuId) ? DpiCaption(item.menuId) : item.caption));
            if (const std::optional<TextId> tip = FunctionTip(item.menuId)) {
                // QMenu leaves the tooltips of its actions hidden by default, so a submenu that
                // has one must switch them on.
                action->setToolTip(Q(context_.language.Text(*tip)));
                sub->setToolTipsVisible(true);
            }
        }
        sub->SetItemWidth(entry.submenuItemWidth);
        menu->AppendItem(submenuId++, Q(entry.caption), sub);
    }
    menu->SetItemWidth(kFunctionMenuItemWidth);
    return menu;
}

void ButtonFunctionMenu::RunButtonFunctionMenu(int button, QPoint globalPos,
                                               SettingsRecord& working, std::string& caption)
{
    // The button indexes the arrays of the working record further on, so a number out of range
    // ends here before a menu is shown.
    if (button < 0 || button >= kProgrammableButtons)
        return;
    std::unique_ptr<CExMenu> menu = BuildMenu(button);
    const QScreen* screen = QGuiApplication::screenAt(globalPos);
    // A position that lies on no screen falls back to the primary one; without that either, the
    // menu opens at the unchanged position.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QPoint at =
        screen ? KeepMenuOnScreen(globalPos, menu->sizeHint(), screen->availableGeometry())
               : globalPos;
    const QAction* chosen = runner_ ? runner_(*menu, at) : menu->exec(at);
    // The id is taken while the menu still exists, because the chosen action belongs to it. Zero
    // stands for no choice.
    const int id = chosen ? CExMenu::IdOf(chosen) : 0;
    menu.reset();
    // Runs after a dismissed menu as well, and before RunCommand can open a dialog.
    if (onClosed_)
        onClosed_();
    if (id != 0)
        RunCommand(id, button, working, caption);
}

bool ButtonFunctionMenu::RunCommand(int menuId, int button, SettingsRecord& working,
                                    std::string& caption)
{
    if (menuId == kKeyId)
        return AssignKey(button, working, caption);
    if (menuId == kMacroId)
        return AssignMacro(button, working, caption);
    // The remaining ids must be in the catalogue; an unknown one leaves the record and the caption
    // alone.
    const ButtonFunction* function = FindFunctionByMenuId(menuId);
    if (!function)
        return false;
    AssignResult result = AssignButtonFunction(working, button, *function, context_.language);
    if (result.error != AssignError::None)
        return false;
    // The DPI entries take the same text the menu showed, not the one made by the assignment.
    caption = IsDpiId(menuId) ? DpiCaption(menuId) : std::move(result.caption);
    return true;
}

bool ButtonFunctionMenu::AssignKey(int button, SettingsRecord& working, std::string& caption)
{
    CSingleDialog dialog(context_.skins, context_.language.LanguageCode(), context_.owner,
                         context_.showMessage);
    // A usage of 0 means the button holds no key, so the dialog opens without a preset.
    if (const uint8_t usage = working.buttonKey[button]; usage != 0)
        dialog.SetKeyName(QString::fromUtf8(GetKeyCodeName(usage)));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const std::string name = dialog.KeyName().toStdString();
    // The key travels as its name: the dialog returns text, and GetKeyCode turns it back into the
    // code that is stored.
    AssignResult result =
        AssignButtonKey(working, button, GetKeyCode(name), name, context_.language);
    if (result.error != AssignError::None)
        return false;
    caption = std::move(result.caption);
    return true;
}

// Presets the dialog with the macro named in the current caption, then stores the chosen slot, run
// mode and name. Cancel, a negative slot or a failed assignment returns false with the caption
// unchanged.
bool ButtonFunctionMenu::AssignMacro(int button, SettingsRecord& working, std::string& caption)
{
    std::vector<std::string> names =
        context_.macroNames ? context_.macroNames() : std::vector<std::string>{};
    // The mouse has twelve slots; a longer list (an edited file) offers only what fits.
    if (names.size() > kMacroSlotCount)
        names.resize(kMacroSlotCount);
    CMacroDialog dialog(context_.skins, context_.language.LanguageCode(), std::move(names),
                        context_.owner);
    // With "Macro" as the language's word, the prefix is "Macro:" and the caption "Macro:a:b"
    // yields the name "a:b". A size of 1 means that the word is empty and only the colon is left,
    // which is too little to recognise a macro caption by; MacroNameFromCaption then decides.
    const std::string prefix = context_.language.Text(TextId::TextMacro) + ":";
    std::optional<std::string> preset;
    // The name follows the macro word and its colon and may hold colons itself.
    if (prefix.size() > 1 && caption.starts_with(prefix))
        preset = caption.substr(prefix.size());
    else
        preset = MacroNameFromCaption(caption, context_.language);
    if (preset)
        dialog.SetPreset(Q(*preset), working.buttonMacroIndex[button],
                         working.buttonMacroMode[button]);
    if (dialog.exec() != QDialog::Accepted || dialog.Slot() < 0)
        return false;
    AssignResult result = AssignButtonMacro(working, button, dialog.Slot(), dialog.RunMode(),
                                            dialog.ChosenName().toStdString(), context_.language);
    if (result.error != AssignError::None)
        return false;
    caption = std::move(result.caption);
    return true;
}

}  // namespace brevak
