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
    // Shell: results of Apply and reset, failures, refused restores
    {TextId::TextApplyDone, "Settings applied"},
    {TextId::TextResetDone, "Factory settings restored"},
    {TextId::TextTransfersFailed, "%1 of %2 transfers failed: %3. Check the cable and try again."},
    {TextId::TextStepFailed, "%1 failed at step %2 of %3 (%4)"},
    {TextId::TextShortAnswers, "a device gave short answers"},
    {TextId::TextDevice10800, "the 10800 mouse"},
    {TextId::TextDevice3360, "the 3360 mouse"},
    {TextId::TextDevicePad, "the pad"},
    {TextId::TextSaveFailed,
     "The settings reached the mouse, but the profile could not be saved:\n%1"},
    {TextId::TextUpdaterFailed, "The firmware updater could not be started:\n%1"},
    {TextId::TextPermissionDenied,
     "Brevak-10800dpi found the mouse, but this user may not open it. Install the udev rule "
     "with this command:\n%1"},
    {TextId::TextOk, "OK"},
    {TextId::TextYes, "Yes"},
    {TextId::TextNo, "No"},
}};

static_assert(CoversEveryEntryOnce(kTexts));

}  // namespace

const LanguageTexts& EnglishTexts()
{
    return kTexts;
}

}  // namespace brevak
