/*
 * Supplies the Traditional Chinese texts that LanguageTable loads for the code "CHT". It is a
 * separate translation and not a character conversion of the Simplified one: Apply, for example,
 * is worded differently in the two. A new TextId entry therefore needs its own wording here. The
 * web address is the exception, since it comes from the shared constant kMakerWebAddress and
 * changes for each language that uses it at once.
 */
#include "profile/LanguageTexts.h"

namespace brevak {

namespace {

// The stage notifications end with a blank: the DPI in parentheses follows them.
constexpr LanguageTexts kTexts{{
    {TextId::TextIniSection, "Setting-CHT"},
    {TextId::TextTitle, "Brevak-10800dpi"},
    {TextId::TextReset, "重設"},
    {TextId::TextCancel, "取消"},
    {TextId::TextApply, "套用"},
    {TextId::TextConfig, "設定檔"},
    {TextId::TextTopView, "俯視圖"},
    {TextId::TextSideView, "側視圖"},
    {TextId::TextBackView, "後視圖"},
    {TextId::TextButtonAssignment, "按鍵設定"},
    {TextId::TextMacroManager, "巨集管理"},
    {TextId::TextAxisSensitivity, "軸向靈敏度"},
    {TextId::TextDpiSetting, "DPI 設定"},
    {TextId::TextLighting, "燈光"},
    {TextId::TextMousepadLighting, "滑鼠墊燈光"},
    {TextId::TextPollingRate, "回報率"},
    {TextId::TextMouseSpeed, "指標速度"},
    {TextId::TextDoubleClickSpeed, "按兩下速度"},
    {TextId::TextScrollSpeed, "滾輪速度"},
    {TextId::TextAngleSnapping, "直線修正"},
    {TextId::TextXAxis, "X 軸"},
    {TextId::TextYAxis, "Y 軸"},
    {TextId::TextButton1, "按鍵 1"},
    {TextId::TextButton2, "按鍵 2"},
    {TextId::TextButton3, "按鍵 3"},
    {TextId::TextButton4, "按鍵 4"},
    {TextId::TextButton5, "按鍵 5"},
    {TextId::TextButton6, "按鍵 6"},
    {TextId::TextButton7, "按鍵 7"},
    {TextId::TextDpiUp, "DPI +"},
    {TextId::TextDpiDown, "DPI -"},
    {TextId::TextDpiLoop, "DPI 循環"},
    {TextId::TextSlow, "慢"},
    {TextId::TextFast, "快"},
    {TextId::TextNumberOfRows, "捲動行數"},
    {TextId::TextScrollOneScreen, "一次捲動一個畫面"},
    {TextId::TextStandard, "恆亮"},
    {TextId::TextRespiration, "呼吸"},
    {TextId::TextNeon, "霓虹"},
    {TextId::TextFingerTapping, "觸發"},
    {TextId::TextStream, "流光"},
    {TextId::TextMouseColor, "滑鼠顏色"},
    {TextId::TextClick, "點擊"},
    {TextId::TextMenu, "右鍵"},
    {TextId::TextScroll, "中鍵"},
    {TextId::TextForward, "前進"},
    {TextId::TextBack, "後退"},
    {TextId::TextDpiSettingMenu, "DPI 設定 +"},
    {TextId::TextAdditionalMenu, "附加指令 +"},
    {TextId::TextMultimediaMenu, "多媒體指令 +"},
    {TextId::TextBasicMenu, "基本指令 +"},
    {TextId::TextAssignKey, "指派鍵盤按鍵"},
    {TextId::TextMacro, "巨集鍵"},
    {TextId::TextDeactivated, "停用"},
    {TextId::TextLeftTiltScroll, "向左傾斜捲動"},
    {TextId::TextRightTiltScroll, "向右傾斜捲動"},
    {TextId::TextDoubleClick, "按兩下"},
    {TextId::TextSnipe, "狙擊"},
    {TextId::TextClickGuard, "至少一鍵須設定為左鍵功能"},
    {TextId::TextWebAddress, kMakerWebAddress},
    {TextId::TextUpdate, "韌體更新"},
    {TextId::TextDpiStage1, "DPI 已切換到第一段 "},
    {TextId::TextDpiStage2, "DPI 已切換到第二段 "},
    {TextId::TextDpiStage3, "DPI 已切換到第三段 "},
    {TextId::TextDpiStage4, "DPI 已切換到第四段 "},
    {TextId::TextDpiStage5, "DPI 已切換到第五段 "},
    {TextId::TextDpiStage6, "DPI 已切換到第六段 "},
    {TextId::TextDpiStage7, "DPI 已切換到第七段 "},
    {TextId::TextDpiStage8, "DPI 已切換到第八段 "},
    {TextId::TextExit, "結束"},
    {TextId::TextDeviceMissing, "系統未偵測到 Brevak-10800dpi！"},
    {TextId::TextDeviceFound, "系統已偵測到 Brevak-10800dpi。"},
    {TextId::TextResetQuestion, "是否恢復到出廠預設值?"},
    {TextId::TextAttention, "警告!!"},
    {TextId::TextColorNote, "注意：軟體中的產品顏色僅供參考，請以實際產品為準，謝謝！"},
    {TextId::TextOff, "關閉"},
    {TextId::TextOn, "開啟"},
    // Damaged profile files
    {TextId::TextProfileFileUnreadable,
     "無法讀取設定檔檔案 %1（%2）。該檔案保持原樣，未從中讀取任何設定。"},
    {TextId::TextProfileRecordMissing, "設定檔 %1 的設定資料檔案遺失，該設定檔已恢復為出廠設定。"},
    {TextId::TextProfileRecordDamaged,
     "設定檔 %1 的設定資料檔案已損毀（%2 位元組，應為 1885 "
     "位元組）。檔案保持原樣，在您重設該設定檔或載入已儲存的設定檔之前，不會向滑鼠傳送任何設定。"},
    {TextId::TextImportLabelsMissing, "找不到按鍵名稱檔案 %1，按鍵名稱已依按鍵功能產生。"},
}};

// The check counts how often each id turns up. The TextIniSection row has index 0 and raises
// seen[0] from 0 to 1; a second row with that id would find 1 there and make the result false,
// which stops the build. A row with the id Count is refused as well, because its index equals
// kTextCount and lies just past the last valid slot.
static_assert(CoversEveryEntryOnce(kTexts));

}  // namespace

// Chosen by TextsFor for "CHT" alone. The font family and the list language are picked by separate
// comparisons with the same code in LanguageTable.cpp, so renaming the code means changing all
// three places.
const LanguageTexts& TraditionalChineseTexts()
{
    // Hands out the table itself and not a copy. The views inside point at string literals, so
    // they too outlive any LanguageTable built from them.
    return kTexts;
}

}  // namespace brevak
