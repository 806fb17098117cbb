/*
 * Describes each button function by one row of a compile-time catalogue, which lookup, menus,
 * captions and assignment all read. A choice arrives as a menu id or a CLI name and resolves to a
 * row; assignment then stores the row's type and parameter in the button's column of the record.
 * Keys and macros have their own assignment functions, because their parameter comes from the user
 * and not from the row. Each assignment makes its checks before the first write, so a refused one
 * leaves the record as it was.
 */
#include "profile/ButtonFunctions.h"

#include <array>
#include <span>

namespace brevak {

namespace {

using Names = std::array<std::string_view, 4>;  // English, German, Simplified, Traditional

// The row number is the k of Media() below, which also sets the menu id. Moving a row here without
// its catalogue entry would put the wrong caption on a function.
constexpr std::array<Names, 8> kMultimediaNames{{
    {"Open Media Player", "Mediaplayer öffnen", "多媒体播放器", "開啟媒體播放器"},
    {"Next Track", "Nächster Titel", "下一首", "下一首"},
    {"Previous Track", "Vorheriger Titel", "上一首", "上一首"},
    {"Stop", "Stopp", "停止", "停止"},
    {"Play/Pause", "Play/Pause", "播放/暂停", "播放/暫停"},
    {"Mute", "Stumm", "静音", "靜音"},
    {"Volume Up", "Lautstärke +", "音量+", "提高音量"},
    {"Volume Down", "Lautstärke -", "音量-", "降低音量"},
}};

// Rows follow the k of Office(): row 2, "Copy", belongs to menu id 2062.
constexpr std::array<Names, 10> kBasicNames{{
    {"New", "Neu", "新建", "新建"},
    {"Cut", "Ausschneiden", "剪切", "剪下"},
    {"Copy", "Kopieren", "复制", "複製"},
    {"Paste", "Einfügen", "粘贴", "貼上"},
    {"Save", "Speichern", "保存", "儲存"},
    {"Print", "Drucken", "打印", "列印"},
    {"Find", "Suchen", "查找", "尋找"},
    {"Redo", "Wiederherstellen", "重复", "重做"},
    {"Undo", "Rückgängig machen", "撤销", "復原"},
    {"Select All", "Alles auswählen", "全选", "選擇全部"},
}};

// Here the row number is also what the record stores as the command index, so reordering rows
// would change what saved records mean.
constexpr std::array<Names, 7> kAdditionalNames{{
    {"My computer", "Arbeitsplatz", "我的电脑", "我的電腦"},
    {"Web Home", "Web: Startseite", "浏览器-主页", "首頁"},
    {"Search Computer", "Computer durchsuchen", "搜索", "搜尋程式及檔案"},
    {"Maximize", "Maximieren", "最大化", "最大化"},
    {"Minimize", "Minimieren", "最小化", "最小化"},
    {"Show desktop", "Desktop anzeigen", "显示桌面", "顯示桌面"},
    {"Run", "Ausführen", "运行", "運行"},
}};

// For functions that the type alone identifies: with ButtonParam::None, assignment writes no
// parameter row and FunctionOfButton compares none.
constexpr ButtonFunction Simple(int menuId, uint8_t type, TextId text, std::string_view cliName,
                                bool inMenu = true)
{
    return {menuId, type, ButtonParam::None, 0, CaptionSource::Table, text, 0, "", cliName, inMenu};
}

// The three DPI functions share type 6, and only the action in the parameter row tells them apart.
constexpr ButtonFunction Dpi(int menuId, uint8_t action, TextId text, std::string_view cliName)
{
    return {menuId,  6,   ButtonParam::DpiAction, action, CaptionSource::Table, text, 0, "",
            cliName, true};
}

// The caption comes from list entry k. TextClick merely fills the field, since FunctionCaption
// reads captionText for CaptionSource::Table alone.
constexpr ButtonFunction Listed(int menuId, uint8_t type, ButtonParam param, uint8_t value,
                                CaptionSource caption, int k, std::string_view group,
                                std::string_view cliName)
{
    return {menuId, type, param, value, caption, TextId::TextClick, k, group, cliName, true};
}

// Media(1, 0xB5, "next") gives menu id 2051, type 7, stored code 0xB5 and the caption in row 1.
constexpr ButtonFunction Media(int k, uint8_t code, std::string_view cliName)
{
    return Listed(2050 + k, 7, ButtonParam::MediaCode, code, CaptionSource::MultimediaList, k,
                  "media", cliName);
}

// Office(2, 0x06, "copy") gives menu id 2062, type 8 and stored key 0x06.
constexpr ButtonFunction Office(int k, uint8_t key, std::string_view cliName)
{
    return Listed(2060 + k, 8, ButtonParam::OfficeKey, key, CaptionSource::BasicList, k, "office",
                  cliName);
}

// Here k serves three times: Command(3, "maximize") gives menu id 2033, stored index 3 and caption
// row 3.
constexpr ButtonFunction Command(int k, std::string_view cliName)
{
    return Listed(2030 + k, 9, ButtonParam::CommandIndex, static_cast<uint8_t>(k),
                  CaptionSource::AdditionalList, k, "command", cliName);
}

// BuildFunctionMenu relies on the ids within each submenu being consecutive, so a new submenu
// entry needs the next free id and a higher count there. Entries 2009, 2011 and 2012 are written
// out because the helpers cannot express their caption source or parameter kind.
constexpr auto kCatalogue = std::to_array<ButtonFunction>({
    Simple(2001, 0, TextId::TextClick, "click"),
    Simple(2002, 1, TextId::TextMenu, "menu"),
    Simple(2003, 2, TextId::TextScroll, "middle"),
    Simple(2004, 3, TextId::TextForward, "forward"),
    Simple(2005, 4, TextId::TextBack, "back"),
    Simple(2006, 5, TextId::TextDoubleClick, "double-click"),
    Simple(2007, 15, TextId::TextLeftTiltScroll, "", false),
    Simple(2008, 16, TextId::TextRightTiltScroll, "", false),
    {2009, 17, ButtonParam::None, 0, CaptionSource::Fn, TextId::TextClick, 0, "", "fn", true},
    Simple(2010, 18, TextId::TextSnipe, "snipe"),
    {2011, 10, ButtonParam::Key, 0, CaptionSource::Table, TextId::TextAssignKey, 0, "", "key",
     true},
    {2012, 11, ButtonParam::Macro, 0, CaptionSource::Table, TextId::TextMacro, 0, "", "macro",
     true},
    Simple(2013, 13, TextId::TextDeactivated, "off"),
    Dpi(2020, 1, TextId::TextDpiUp, "dpi-up"),
    Dpi(2021, 2, TextId::TextDpiDown, "dpi-down"),
    Dpi(2022, 3, TextId::TextDpiLoop, "dpi-loop"),
    Command(0, "my-computer"),
    Command(1, "web-home"),
    Command(2, "search"),
    Command(3, "maximize"),
    Command(4, "minimize"),
    Command(5, "show-desktop"),
    Command(6, "run"),
    // Low bytes of consumer-page usages; 0x83 stands for 0x183, launch the media player.
    Media(0, 0x83, "open-player"),
    Media(1, 0xB5, "next"),
    Media(2, 0xB6, "previous"),
    Media(3, 0xB7, "stop"),
    Media(4, 0xCD, "play-pause"),
    Media(5, 0xE2, "mute"),
    Media(6, 0xE9, "volume-up"),
    Media(7, 0xEA, "volume-down"),
    // Keyboard usages sent with left Ctrl.
    Office(0, 0x11, "new"),
    Office(1, 0x1B, "cut"),
    Office(2, 0x06, "copy"),
    Office(3, 0x19, "paste"),
    Office(4, 0x16, "save"),
    Office(5, 0x13, "print"),
    Office(6, 0x09, "find"),
    Office(7, 0x1C, "redo"),
    Office(8, 0x1D, "undo"),
    Office(9, 0x04, "select-all"),
});

// Compares each pair once, at compile time. FindFunctionByMenuId stops at the first hit, so a
// repeated id would make the later entry unreachable; the assertion below turns that into a build
// error.
constexpr bool MenuIdsUnique()
{
    for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
        for (std::size_t j = i + 1; j < kCatalogue.size(); ++j) {
            if (kCatalogue[i].menuId == kCatalogue[j].menuId) {
                return false;
            }
        }
    }
    return true;
}
static_assert(MenuIdsUnique());

constexpr bool InButtonRange(int button)
{
    return button >= 0 && button < kProgrammableButtons;
}

std::string_view ListName(std::span<const Names> names, ListLanguage language, int k)
{
    if (k < 0 || static_cast<std::size_t>(k) >= names.size()) {
        return {};
    }
    // The language value is used directly as the column, so the order of ListLanguage and the
    // order of the columns in Names must agree.
    return names[static_cast<std::size_t>(k)][static_cast<std::size_t>(language)];
}

// Type 0 is the left click; the click guard needs to know whether just one is left.
int ClickButtonCount(const SettingsRecord& record)
{
    int count = 0;
    for (int i = 0; i < kProgrammableButtons; ++i) {
        count += record.buttonType[i] == 0 ? 1 : 0;
    }
    return count;
}

// Works for const and mutable records alike.
template <typename Record>
auto ParamRow(Record& record, ButtonParam param) -> decltype(&record.buttonKey[0])
{
    switch (param) {
        case ButtonParam::DpiAction:
            return record.buttonDpiAction;
        case ButtonParam::MediaCode:
            return record.buttonMediaCode;
        case ButtonParam::CommandIndex:
            return record.buttonCommandIndex;
        case ButtonParam::OfficeKey:
            return record.buttonOfficeKey;
        case ButtonParam::Key:
            return record.buttonKey;
        case ButtonParam::Macro:
            return record.buttonMacroIndex;
        case ButtonParam::None:
            break;
    }
    return nullptr;
}

// Dereferences without a test, so it may be called only with ids that are in the catalogue, as the
// fixed ids in this namespace are.
const ButtonFunction& ByMenuId(int menuId)
{
    return *FindFunctionByMenuId(menuId);
}

// Checks shared by every assignment: a valid button, and never the last left click.
AssignError CheckTarget(const SettingsRecord& record, int button, uint8_t newType)
{
    if (!InButtonRange(button)) {
        return AssignError::BadButton;
    }
    // Giving the last click button type 0 again is allowed, because the click is not lost.
    if (newType != 0 && ClickGuardBlocks(record, button)) {
        return AssignError::LastClick;
    }
    return AssignError::None;
}

}  // namespace

// The span covers static storage, so it and the entry pointers returned by the lookups stay valid
// for the whole run.
std::span<const ButtonFunction> ButtonFunctionCatalogue()
{
    return kCatalogue;
}

const ButtonFunction* FindFunctionByMenuId(int menuId)
{
    for (const auto& function : kCatalogue) {
        if (function.menuId == menuId) {
            return &function;
        }
    }
    return nullptr;
}

const ButtonFunction* FindFunctionByCliName(std::string_view first, std::string_view second)
{
    // The three group words need a second word, and any other first word must stand alone: "media
    // next" and "copy" differ in form, so "copy" without "office" finds nothing.
    const bool grouped = first == "media" || first == "office" || first == "command";
    const std::string_view group = grouped ? first : std::string_view{};
    const std::string_view name = grouped ? second : first;
    // Refuses a group without a name, such as "media" alone, and a stray second word, as in "click
    // next".
    if (name.empty() || (!grouped && !second.empty())) {
        return nullptr;
    }
    for (const auto& function : kCatalogue) {
        if (function.cliGroup == group && function.cliName == name) {
            return &function;
        }
    }
    return nullptr;
}

const ButtonFunction* FunctionOfButton(const SettingsRecord& record, int button)
{
    if (!InButtonRange(button)) {
        return nullptr;
    }
    const uint8_t type = record.buttonType[button];
    for (const auto& function : kCatalogue) {
        if (function.buttonType != type) {
            continue;
        }
        // Type alone decides here. For a key or macro the stored parameter is the user's choice,
        // so there is no catalogue value to compare it with.
        if (function.param == ButtonParam::None || function.param == ButtonParam::Key ||
            function.param == ButtonParam::Macro) {
            return &function;
        }
        // Several entries share a type, so the parameter picks one: type 7 with 0xE2 is "mute",
        // while type 7 with a code no entry has runs through to nullptr.
        if (ParamRow(record, function.param)[button] == function.paramValue) {
            return &function;
        }
    }
    return nullptr;
}

bool FunctionOfferedFor(const ButtonFunction& function, int button)
{
    if (!function.inMenu || !InButtonRange(button)) {
        return false;
    }
    // The entry is recognised by its caption source, which 2009 alone uses.
    return !(function.caption == CaptionSource::Fn && button == 1);
}

std::string_view MultimediaCommandName(ListLanguage language, int k)
{
    return ListName(kMultimediaNames, language, k);
}

std::string_view BasicCommandName(ListLanguage language, int k)
{
    return ListName(kBasicNames, language, k);
}

std::string_view AdditionalCommandName(ListLanguage language, int k)
{
    return ListName(kAdditionalNames, language, k);
}

std::string FunctionCaption(const ButtonFunction& function, const LanguageTable& table)
{
    // The lists have their own language choice, derived from the table's code, so list captions do
    // not depend on the table's texts.
    const ListLanguage language = ListLanguageFor(table.LanguageCode());
    switch (function.caption) {
        case CaptionSource::Table:
            return table.Text(function.captionText);
        case CaptionSource::Fn:
            return std::string(kFnCaption);
        case CaptionSource::MultimediaList:
            return std::string(MultimediaCommandName(language, function.listIndex));
        case CaptionSource::BasicList:
            return std::string(BasicCommandName(language, function.listIndex));
        case CaptionSource::AdditionalList:
            return std::string(AdditionalCommandName(language, function.listIndex));
    }
    return {};
}

bool ClickGuardBlocks(const SettingsRecord& record, int button)
{
    // A button with another type is never blocked, and neither is a click button while a second
    // one exists.
    return InButtonRange(button) && record.buttonType[button] == 0 && ClickButtonCount(record) == 1;
}

AssignResult AssignButtonFunction(SettingsRecord& record, int button,
                                  const ButtonFunction& function, const LanguageTable& table)
{
    if (!InButtonRange(button)) {
        return {AssignError::BadButton, {}};
    }
    // Comes before the dialog test, so an entry that is not offered reports NotOffered whatever
    // its parameter kind.
    if (!FunctionOfferedFor(function, button)) {
        return {AssignError::NotOffered, {}};
    }
    if (function.param == ButtonParam::Key || function.param == ButtonParam::Macro) {
        return {AssignError::NeedsDialog, {}};
    }
    if (const AssignError error = CheckTarget(record, button, function.buttonType);
        error != AssignError::None) {
        return {error, {}};
    }
    record.buttonType[button] = function.buttonType;
    // Null for functions without a parameter, in which case the type is all that is stored.
    if (auto* row = ParamRow(record, function.param)) {
        row[button] = function.paramValue;
    }
    return {AssignError::None, FunctionCaption(function, table)};
}

AssignResult AssignButtonKey(SettingsRecord& record, int button, uint8_t usage,
                             std::string_view keyName, const LanguageTable& table)
{
    if (const AssignError error = CheckTarget(record, button, 10); error != AssignError::None) {
        return {error, {}};
    }
    // Tested after the target, so a bad button or the last click is reported even when no key was
    // given.
    if (keyName.empty()) {
        return {AssignError::NoKey, {}};
    }
    record.buttonType[button] = 10;
    record.buttonKey[button] = usage;
    const auto& function = ByMenuId(2011);
    // The key name is used as passed: with the caption word "Key" and the name "F5", the result is
    // "Key-F5".
    return {AssignError::None, FunctionCaption(function, table) + "-" + std::string(keyName)};
}

AssignResult AssignButtonMacro(SettingsRecord& record, int button, int slot, int mode,
                               std::string_view macroName, const LanguageTable& table)
{
    if (const AssignError error = CheckTarget(record, button, 11); error != AssignError::None) {
        return {error, {}};
    }
    // Both values are range-checked before they are narrowed to a byte below; otherwise slot 256
    // would be stored as 0.
    if (slot < 0 || slot >= static_cast<int>(kMacroSlotCount) || mode < 0 || mode > 2) {
        return {AssignError::BadMacro, {}};
    }
    record.buttonType[button] = 11;
    record.buttonMacroIndex[button] = static_cast<uint8_t>(slot);
    record.buttonMacroMode[button] = static_cast<uint8_t>(mode);
    const auto& function = ByMenuId(2012);
    return {AssignError::None, FunctionCaption(function, table) + ":" + std::string(macroName)};
}

// The position is the run mode stored in buttonMacroMode, so these names must keep their order,
// and AssignButtonMacro's upper limit of 2 must follow any addition.
constexpr std::array<std::string_view, 3> kMacroModeNames{"once", "until-any", "while-held"};

std::optional<int> MacroModeForCliName(std::string_view name)
{
    for (std::size_t mode = 0; mode < kMacroModeNames.size(); ++mode) {
        if (kMacroModeNames[mode] == name) {
            return static_cast<int>(mode);
        }
    }
    return std::nullopt;
}

std::string_view MacroModeCliName(int mode)
{
    return mode >= 0 && mode < static_cast<int>(kMacroModeNames.size())
               ? kMacroModeNames[static_cast<std::size_t>(mode)]
               : std::string_view{};
}

std::optional<std::string> MacroNameFromCaption(std::string_view caption,
                                                const LanguageTable& table)
{
    const std::string& macroWord = table.Text(TextId::TextMacro);
    // An empty table would make every caption look like a macro caption.
    if (macroWord.empty() || caption.find(macroWord) == std::string_view::npos) {
        return std::nullopt;
    }
    // Splits at the last colon, so "Macro:Burst" gives "Burst". A caption that holds the word but
    // no colon is returned whole.
    const auto colon = caption.rfind(':');
    return std::string(colon == std::string_view::npos ? caption : caption.substr(colon + 1));
}

std::vector<FunctionMenuEntry> BuildFunctionMenu(int button, const LanguageTable& table)
{
    auto item = [&](int menuId) {
        return FunctionMenuEntry{FunctionCaption(ByMenuId(menuId), table), menuId, 0, {}};
    };
    // The submenu entry itself keeps menu id 0; its items take count consecutive ids from firstId,
    // each of which must exist in the catalogue.
    auto submenu = [&](TextId caption, int width, int firstId, int count) {
        FunctionMenuEntry entry{table.Text(caption), 0, width, {}};
        for (int id = firstId; id < firstId + count; ++id) {
            entry.submenu.push_back(item(id));
        }
        return entry;
    };

    std::vector<FunctionMenuEntry> menu;
    // Only this group is filtered by button, which drops 2009 for button 1. The tilt ids 2007 and
    // 2008 are not listed at all.
    for (int id : {2001, 2002, 2003, 2004, 2005, 2006, 2009, 2010}) {
        if (FunctionOfferedFor(ByMenuId(id), button)) {
            menu.push_back(item(id));
        }
    }
    menu.push_back(submenu(TextId::TextDpiSettingMenu, 90, 2020, 3));
    menu.push_back(submenu(TextId::TextMultimediaMenu, 120, 2050, 8));
    menu.push_back(submenu(TextId::TextBasicMenu, 130, 2060, 10));
    menu.push_back(submenu(TextId::TextAdditionalMenu, 130, 2030, 7));
    // Key, macro and off are put last, below the submenus, although their ids are lower.
    for (int id : {2011, 2012, 2013}) {
        menu.push_back(item(id));
    }
    return menu;
}

}  // namespace brevak
