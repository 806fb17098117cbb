/*
 * Pairs text ids with their English wording in one constexpr table, which EnglishTexts hands out
 * by reference. The table is checked at compile time and never changes while the program runs, so
 * the function needs no setup call and has no failure case. The rows hold literal strings except
 * the web address, which comes from kMakerWebAddress. The messages about damaged profile files
 * carry the marks %1 and %2; they are handed out as they stand, with no values put in.
 */
#include "profile/LanguageTexts.h"

namespace brevak {

namespace {

// The English texts stand as the device's documentation has them, quirks included
// ("Scroll One screenn", the trailing blank of "Scroll "): stored labels and users match them.
constexpr LanguageTexts kTexts{{
    {TextId::TextIniSection, "Setting-EN"},
    {TextId::TextTitle, "Brevak-10800dpi"},
    {TextId::TextReset, "Reset"},
    {TextId::TextCancel, "Cancel"},
    {TextId::TextApply, "Apply"},
    {TextId::TextConfig, "Config"},
    {TextId::TextTopView, "Top View"},
    {TextId::TextSideView, "Side View"},
    {TextId::TextBackView, "Back"},
    {TextId::TextButtonAssignment, "Button Assignment"},
    {TextId::TextMacroManager, "Macro Manager"},
    {TextId::TextAxisSensitivity, "Axis Sensitivity"},
    {TextId::TextDpiSetting, "DPI Setting"},
    {TextId::TextLighting, "Lighting"},
    {TextId::TextMousepadLighting, "MousePad Lighting"},
    {TextId::TextPollingRate, "Polling Rate"},
    {TextId::TextMouseSpeed, "Mouse Speed"},
    {TextId::TextDoubleClickSpeed, "Double-Click Speed"},
    {TextId::TextScrollSpeed, "Scroll Speed"},
    {TextId::TextAngleSnapping, "Angle Snapping"},
    {TextId::TextXAxis, "x-Axis"},
    {TextId::TextYAxis, "y-Axis"},
    {TextId::TextButton1, "Button 1"},
    {TextId::TextButton2, "Button 2"},
    {TextId::TextButton3, "Button 3"},
    {TextId::TextButton4, "Button 4"},
    {TextId::TextButton5, "Button 5"},
    {TextId::TextButton6, "Button 6"},
    {TextId::TextButton7, "Button 7"},
    {TextId::TextDpiUp, "DPI +"},
    {TextId::TextDpiDown, "DPI -"},
    {TextId::TextDpiLoop, "DPI Loop"},
    {TextId::TextSlow, "Slow"},
    {TextId::TextFast, "Fast"},
    {TextId::TextNumberOfRows, "Number of Rows"},
    {TextId::TextScrollOneScreen, "Scroll One screenn"},
    {TextId::TextStandard, "Standard"},
    {TextId::TextRespiration, "Respiration"},
    {TextId::TextNeon, "Neon"},
    {TextId::TextFingerTapping, "Finger tapping"},
    {TextId::TextStream, "Stream"},
    {TextId::TextMouseColor, "Mouse Color"},
    {TextId::TextClick, "Click"},
    {TextId::TextMenu, "Menu"},
    {TextId::TextScroll, "Scroll "},
    {TextId::TextForward, "Forward"},
    {TextId::TextBack, "Back"},
    {TextId::TextDpiSettingMenu, "DPI Setting +"},
    {TextId::TextAdditionalMenu, "Additional Commands +"},
    {TextId::TextMultimediaMenu, "Multimedia Commands +"},
    {TextId::TextBasicMenu, "Basic Commands +"},
    {TextId::TextAssignKey, "Assign Keyboard Key"},
    {TextId::TextMacro, "Macro"},
    {TextId::TextDeactivated, "Deactivated"},
    {TextId::TextLeftTiltScroll, "Left Tilt Scroll"},
    {TextId::TextRightTiltScroll, "Right Tilt Scroll"},
    {TextId::TextDoubleClick, "Double-Click"},
    {TextId::TextSnipe, "Snipe"},
    {TextId::TextClickGuard, "At least one button must be set as the \"click\" function."},
    {TextId::TextWebAddress, kMakerWebAddress},
    {TextId::TextUpdate, "Update"},
    {TextId::TextDpiStage1, "Switch DPI into the first stage "},
    {TextId::TextDpiStage2, "Switch DPI into the second stage "},
    {TextId::TextDpiStage3, "Switch DPI into the third stage "},
    {TextId::TextDpiStage4, "Switch DPI into the fourth stage "},
    {TextId::TextDpiStage5, "Switch DPI into the fifth stage "},
    {TextId::TextDpiStage6, "Switch DPI into the sixth stage "},
    {TextId::TextDpiStage7, "Switch DPI into the seven stage "},
    {TextId::TextDpiStage8, "Switch DPI into the eight stage "},
    {TextId::TextExit, "Exit"},
    {TextId::TextDeviceMissing, "The system did not detect Brevak-10800dpi!"},
    {TextId::TextDeviceFound, "The system detect Brevak-10800dpi."},
    {TextId::TextResetQuestion, "Reset to factory default?"},
    {TextId::TextAttention, "ATTENTION!!"},
    {TextId::TextColorNote,
     "Note: the color of the product in drive is for reference only,please take real product as "
     "criterion, thank you!"},
    {TextId::TextOff, "OFF"},
    {TextId::TextOn, "ON"},
    // Damaged profile files
    {TextId::TextProfileFileUnreadable,
     "The profile file %1 cannot be read (%2). It was left as it is, and no settings were "
     "taken from it."},
    {TextId::TextProfileRecordMissing,
     "The settings file of profile %1 was missing. The profile starts again from the factory "
     "settings."},
    {TextId::TextProfileRecordDamaged,
     "The settings file of profile %1 is damaged (%2 bytes instead of 1885). It is kept as it "
     "is and nothing is sent to the mouse until you reset the profile or load a saved one."},
    {TextId::TextImportLabelsMissing,
     "The button labels file %1 was not found. The labels were taken from the button "
     "functions."},
}};

// The build stops here when CoversEveryEntryOnce rejects the table, so a change to the rows is
// judged before anything runs. That works only while the texts stay constant expressions. Wording
// need not be unique: TextBackView and TextBack both read "Back", so a row can be told by its id
// but not by its text. The 1885 in the damaged-record message is typed into the string, while the
// size found goes in at %2, so a new expected size has to be entered in the wording by hand.
static_assert(CoversEveryEntryOnce(kTexts));

}  // namespace

// Gives out the one table itself, not a copy. It has static storage, so the reference stays valid
// until the program ends and callers may keep it. Being constant, it can be read from several
// threads without a lock.
const LanguageTexts& EnglishTexts()
{
    // The table is constant-initialised, so it is already filled when the constructors of other
    // global objects run.
    return kTexts;
}

}  // namespace brevak
