// The button-function catalogue: what each menu choice stores in a button's column of the record,
// its caption in the interface language, the CLI names, and the click guard.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profile/LanguageTable.h"
#include "profile/SettingsRecord.h"

namespace brevak {

inline constexpr int kProgrammableButtons = 7;        // buttons 0..6
inline constexpr std::string_view kFnCaption = "Fn";  // the same in every language

// The record row that holds a function's parameter.
enum class ButtonParam {
    None,
    DpiAction,     // buttonDpiAction: 1 up, 2 down, 3 loop
    MediaCode,     // buttonMediaCode: low byte of a consumer usage
    CommandIndex,  // buttonCommandIndex: index into the additional list
    OfficeKey,     // buttonOfficeKey: key usage sent with left Ctrl
    Key,           // buttonKey: chosen in the key-capture dialog
    Macro,         // buttonMacroIndex + buttonMacroMode: chosen in the macro dialog
};

// Where a function's caption comes from.
enum class CaptionSource { Table, Fn, MultimediaList, BasicList, AdditionalList };

struct ButtonFunction {
    int menuId;
    uint8_t buttonType;
    ButtonParam param;
    uint8_t paramValue;  // stored in the param's row; unused for None, Key and Macro
    CaptionSource caption;
    TextId captionText;         // for CaptionSource::Table
    int listIndex;              // for the three lists
    std::string_view cliGroup;  // "" for single-word functions, else "media", "office", "command"
    std::string_view cliName;   // empty for functions the CLI does not offer (tilt)
    bool inMenu;                // tilt left/right are stored functions but never offered
};

// Every catalogue entry, in menu-id order.
std::span<const ButtonFunction> ButtonFunctionCatalogue();
// The entry of a menu command id; nullptr for ids outside the catalogue.
const ButtonFunction* FindFunctionByMenuId(int menuId);
// The entry of a CLI name: FindFunctionByCliName("dpi-up"), FindFunctionByCliName("media", "next"),
// FindFunctionByCliName("key"), FindFunctionByCliName("macro"); nullptr when unknown.
const ButtonFunction* FindFunctionByCliName(std::string_view first, std::string_view second = {});
// The entry that a button's column currently holds (type and, where it has one, parameter);
// nullptr for types no menu produces (12, 14, above 18) or a parameter outside the lists.
const ButtonFunction* FunctionOfButton(const SettingsRecord& record, int button);

// Whether the menu of a button offers the function: tilt never, "Fn" not for button 1.
bool FunctionOfferedFor(const ButtonFunction& function, int button);

// The caption a function gives its control. Table entries follow the table (empty when it was
// built from an unknown code); the three lists follow ListLanguageFor(table.LanguageCode()).
std::string FunctionCaption(const ButtonFunction& function, const LanguageTable& table);
// Name k of a localized list in the given language; empty when k is outside the list.
std::string_view MultimediaCommandName(ListLanguage language, int k);
std::string_view BasicCommandName(ListLanguage language, int k);
std::string_view AdditionalCommandName(ListLanguage language, int k);

// The click guard: true when opening the menu of this button must be refused because it is the
// only one of buttons 0..6 with the left-click type.
bool ClickGuardBlocks(const SettingsRecord& record, int button);

enum class AssignError {
    None,
    BadButton,    // not 0..6
    NotOffered,   // tilt, or "Fn" for button 1
    NeedsDialog,  // key and macro are assigned with AssignButtonKey / AssignButtonMacro
    LastClick,    // would take the left click away from the only button that has it
    BadMacro,     // slot outside 0..11 or mode outside 0..2
    NoKey,        // the key-capture dialog was confirmed without a key
};

struct AssignResult {
    AssignError error = AssignError::None;
    std::string caption;  // the control's new caption when error is None
};

// Stores a menu function in the button's column (type and parameter; other rows keep their
// stale values) and returns the caption. Nothing changes on error.
AssignResult AssignButtonFunction(SettingsRecord& record, int button,
                                  const ButtonFunction& function, const LanguageTable& table);
// The key-capture result: type 10 with the key's HID usage (0 for a name the key tables do not
// know); caption TextAssignKey + "-" + name. An empty name changes nothing (error NoKey).
AssignResult AssignButtonKey(SettingsRecord& record, int button, uint8_t usage,
                             std::string_view keyName, const LanguageTable& table);
// The macro-dialog result: type 11 with slot 0..11 and run mode 0..2 (once, until any button,
// while held); caption TextMacro + ":" + name.
AssignResult AssignButtonMacro(SettingsRecord& record, int button, int slot, int mode,
                               std::string_view macroName, const LanguageTable& table);
// Macro run modes by CLI name: "once" 0, "until-any" 1 (repeat until any button is pressed),
// "while-held" 2; nullopt / empty for anything else.
std::optional<int> MacroModeForCliName(std::string_view name);
std::string_view MacroModeCliName(int mode);
// The macro name a macro caption carries (the text after its last ":"), to preselect it in the
// macro dialog; nullopt when the caption is not a macro caption of this language.
std::optional<std::string> MacroNameFromCaption(std::string_view caption,
                                                const LanguageTable& table);

// The popup of a button, in menu order: plain entries carry a menu id, submenus their entries.
struct FunctionMenuEntry {
    std::string caption;
    int menuId = 0;  // 0 for a submenu
    int submenuItemWidth = 0;
    std::vector<FunctionMenuEntry> submenu;
};
inline constexpr int kFunctionMenuItemWidth = 130;
std::vector<FunctionMenuEntry> BuildFunctionMenu(int button, const LanguageTable& table);

}  // namespace brevak
