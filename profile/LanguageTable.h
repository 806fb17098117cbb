// The interface texts in one of the four languages, built once from the profile's language code.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace brevak {

// Entries in table order; windows refer to texts by these names.
enum class TextId : std::size_t {
    TextIniSection,
    TextTitle,
    TextReset,
    TextCancel,
    TextApply,
    TextConfig,
    TextTopView,
    TextSideView,
    TextBackView,
    TextButtonAssignment,
    TextMacroManager,
    TextAxisSensitivity,
    TextDpiSetting,
    TextLighting,
    TextMousepadLighting,
    TextPollingRate,
    TextMouseSpeed,
    TextDoubleClickSpeed,
    TextScrollSpeed,
    TextAngleSnapping,
    TextXAxis,
    TextYAxis,
    TextButton1,
    TextButton2,
    TextButton3,
    TextButton4,
    TextButton5,
    TextButton6,
    TextButton7,
    TextDpiUp,
    TextDpiDown,
    TextDpiLoop,
    TextSlow,
    TextFast,
    TextNumberOfRows,
    TextScrollOneScreen,
    TextStandard,
    TextRespiration,
    TextNeon,
    TextFingerTapping,
    TextStream,
    TextMouseColor,
    TextClick,
    TextMenu,
    TextScroll,
    TextForward,
    TextBack,
    TextDpiSettingMenu,
    TextAdditionalMenu,
    TextMultimediaMenu,
    TextBasicMenu,
    TextAssignKey,
    TextMacro,
    TextDeactivated,
    TextLeftTiltScroll,
    TextRightTiltScroll,
    TextDoubleClick,
    TextSnipe,
    TextClickGuard,
    TextWebAddress,
    TextUpdate,
    TextDpiStage1,
    TextDpiStage2,
    TextDpiStage3,
    TextDpiStage4,
    TextDpiStage5,
    TextDpiStage6,
    TextDpiStage7,
    TextDpiStage8,
    TextExit,
    TextDeviceMissing,
    TextDeviceFound,
    TextResetQuestion,
    TextAttention,
    TextColorNote,
    TextOff,
    TextOn,
    // Profile list
    TextProfileListTitle,
    TextNewProfileName,
    TextProfileNew,
    TextProfileDelete,
    TextProfileEdit,
    TextProfileCopy,
    TextProfileLoad,
    TextProfileSave,
    TextProfileWarning,
    TextProfileLimit,
    TextProfileListUnreadable,
    TextProfileListMissing,
    TextProfileListBadCount,
    TextProfileExportFailed,
    TextProfileReplaceQuestion,
    TextProfileImportNotProfile,
    TextProfileImportFailed,
    TextProfileSaveFailed,
    TextProfileFilesFailed,
    // Lighting and pointer panels
    TextNotOnThisDesktop,
    // Button functions
    TextNoMacros,
    // Macro windows
    TextMacroOk,
    TextMacroCancel,
    TextMacroTitle,
    TextMacroSelect,
    TextMacroSequence,
    TextMacroOptions,
    TextMacroRecordDelay,
    TextMacroLoops,
    TextMacroNew,
    TextMacroDelete,
    TextMacroWord,
    TextMacroStartRecording,
    TextMacroStopRecording,
    TextMacroInsertLeft,
    TextMacroInsertMiddle,
    TextMacroInsertRight,
    TextMacroInsertDelay,
    TextMacroLimitCaption,
    TextMacroLimit,
    TextMacroInUse,
    TextMacroWriteFailed,
    // Shell: results of Apply and reset, failures, refused restores
    TextApplyDone,
    TextResetDone,
    TextNothingToSend,
    TextApplyFullTip,
    TextTransfersFailed,
    TextStepFailed,
    TextShortAnswers,
    TextDevice10800,
    TextDevice3360,
    TextDevicePad,
    TextSaveFailed,
    TextUpdaterFailed,
    TextPermissionDenied,
    TextOk,
    TextYes,
    TextNo,
    // Damaged profile files (%1, %2: Qt-style placeholders)
    TextProfileFileUnreadable,
    TextProfileRecordMissing,
    TextProfileRecordDamaged,
    TextImportLabelsMissing,
    TextLanguageUnknown,      // %1 the file, %2 the code
    TextMacroFileUnreadable,  // %1 the file, %2 the reason
    // Profiles that follow the application in front (%1: profile name, %2: application)
    TextAppProfileTaken,
    TextAppDefaultProfileTaken,
    TextAppDesktopProfileTaken,
    TextAppHeldForEdits,
    TextAppHeldForDialog,
    TextAppNotFollowed,
    // The rules window (%1: the backend's state; the reason)
    TextAppRulesTitle,
    TextAppRulesMenu,
    TextAppRulesFollow,
    TextAppRulesNotify,
    TextAppRulesApp,
    TextAppRulesProfile,
    TextAppRulesAdd,
    TextAppRulesRemove,
    TextAppRulesDefault,
    TextAppRulesStay,
    TextAppRulesBackend,
    TextAppRulesSaveFailed,
    // Rules of apps.ini no switch uses (%1: AppN, %2: the text as written), and a file that
    // cannot be read (%1: why)
    TextAppRulesUnusable,
    TextAppRulesBadLine,
    TextAppRulesBadId,
    TextAppRulesSecondRule,
    TextAppRulesPastLimit,
    TextAppRulesUnreadable,
    // Unapplied edits and deleting for good (%1: the profile's or macro's name)
    TextUnappliedQuestion,
    TextUnappliedApply,
    TextUnappliedDiscard,
    TextUnappliedKeep,
    // The same question before a switch (%1: the line that waits, "3 (Game)")
    TextUnappliedSwitchQuestion,
    // Help -> guide when no browser takes it (%1: the guide's path)
    TextGuideNoBrowser,
    TextProfileDeleteQuestion,
    TextMacroDeleteQuestion,
    TextProfileExported,
    // The profile panel's Save and Load dialogs and the profile document
    TextProfileFilterPair,
    TextProfileFilterJson,
    TextFileDialogLookIn,
    TextFileDialogName,
    TextFileDialogType,
    TextProfileDocumentBad,
    TextProfileDocumentRefused,
    TextProfileDocumentNotices,
    TextProfileMacrosNotAdded,
    // Shortened captions, hints, tooltips and the tray menu
    TextKeyShort,
    TextKeyOneOnly,
    TextTrayOpen,
    TextNoMouseConnected,
    TextHelpGuide,
    TextTipClose,
    TextTipMinimise,
    TextTipHelp,
    TextTipDialogClose,
    TextTipMyComputer,
    TextTipSearch,
    TextTipRun,
    TextTipMoreLines,
    TextTipFewerLines,
    TextFocusX11,
    TextFocusKWin,
    TextFocusGnome,
    TextFocusGnomeOff,
    TextFocusFailed,
    TextFocusWlroots,
    TextFocusGnomeWaiting,
    TextFocusKWinWaiting,
    TextAppRulesFollowNotHere,
    // What assistive technology reads where the window shows no caption (%1: a number or name)
    TextAccDpiStage,
    TextAccDpiStageValue,
    TextAccDpiStageOn,
    TextAccDpiStageColour,
    TextAccColour,
    TextAccKeyDialog,
    TextAccProfileSwitched,
    TextAccMacroDialog,
    TextAccChooseColour,
    // A macro name's action that opens it for retyping
    TextAccRename,
    Count
};

inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::Count);

// The language of the localized command lists and of the windows that pick texts themselves:
// "DE", "CHS" and "CHT" select theirs, every other code (empty, "en", "FR") gives English.
enum class ListLanguage { English, German, SimplifiedChinese, TraditionalChinese };
ListLanguage ListLanguageFor(std::string_view languageCode);

// The font family of the skinned windows' texts: "黑体" for "CHS" and "CHT", else "Arial".
std::string_view InterfaceFontFamily(std::string_view languageCode);

// True for the four codes the table knows: "EN", "DE", "CHS", "CHT", compared exactly.
bool IsKnownLanguageCode(std::string_view languageCode);

// Holds one text per entry. A code other than exactly "EN", "DE", "CHS" or "CHT" leaves every
// entry empty: start-up never builds one from such a code (it falls back, see ProfileStore).
class LanguageTable {
public:
    LanguageTable() = default;
    explicit LanguageTable(std::string_view languageCode);

    // The entry's text, UTF-8; empty when the table was built from an unknown code.
    const std::string& Text(TextId id) const { return texts_[static_cast<std::size_t>(id)]; }
    // The code the table was built from, as given (windows pick fonts and lists by it).
    const std::string& LanguageCode() const { return languageCode_; }
    // True when the code was one of the four known ones.
    bool IsBuilt() const { return built_; }

private:
    std::array<std::string, kTextCount> texts_{};
    std::string languageCode_;
    bool built_ = false;
};

// The caption of one of the seven "Button n" entries, n = 1..7 (clamped into that range).
TextId ButtonCaptionText(int number);
// The notification of a DPI stage report, stage = 1..8 (clamped into that range).
TextId DpiStageText(int stage);

}  // namespace brevak
