/*
 * Supplies the Simplified Chinese texts that LanguageTable loads for the code "CHS". The rows are
 * compile-time data pairing a TextId with a view of a string literal, and the accessor at the end
 * is the way other files reach them. LanguageTable sorts the rows by id and copies the texts, so
 * editing a row changes what the windows show without any other code being touched. Placeholders
 * such as %1 must survive a translation, though their order in the sentence may change.
 */
#include "profile/LanguageTexts.h"

namespace brevak {

namespace {

// The stage notifications end with a blank: the DPI in parentheses follows them.
constexpr LanguageTexts kTexts{{
    {TextId::TextIniSection, "Setting-CHS"},
    {TextId::TextTitle, "Brevak-10800dpi"},
    {TextId::TextReset, "重置"},
    {TextId::TextCancel, "取消"},
    {TextId::TextApply, "应用"},
    {TextId::TextConfig, "配置"},
    {TextId::TextTopView, "俯视图"},
    {TextId::TextSideView, "侧视图"},
    {TextId::TextBackView, "后视图"},
    {TextId::TextButtonAssignment, "按键设置"},
    {TextId::TextMacroManager, "宏管理"},
    {TextId::TextAxisSensitivity, "轴向灵敏度"},
    {TextId::TextDpiSetting, "DPI 设置"},
    {TextId::TextLighting, "灯光"},
    {TextId::TextMousepadLighting, "鼠标垫灯光"},
    {TextId::TextPollingRate, "回报率"},
    {TextId::TextMouseSpeed, "指针速度"},
    {TextId::TextDoubleClickSpeed, "双击速度"},
    {TextId::TextScrollSpeed, "滚轮速度"},
    {TextId::TextAngleSnapping, "直线修正"},
    {TextId::TextXAxis, "X 轴"},
    {TextId::TextYAxis, "Y 轴"},
    {TextId::TextButton1, "按键 1"},
    {TextId::TextButton2, "按键 2"},
    {TextId::TextButton3, "按键 3"},
    {TextId::TextButton4, "按键 4"},
    {TextId::TextButton5, "按键 5"},
    {TextId::TextButton6, "按键 6"},
    {TextId::TextButton7, "按键 7"},
    {TextId::TextDpiUp, "DPI +"},
    {TextId::TextDpiDown, "DPI -"},
    {TextId::TextDpiLoop, "DPI 循环"},
    {TextId::TextSlow, "慢"},
    {TextId::TextFast, "快"},
    {TextId::TextNumberOfRows, "滚动行数"},
    {TextId::TextScrollOneScreen, "一次滚动一个屏幕"},
    {TextId::TextStandard, "常亮"},
    {TextId::TextRespiration, "呼吸"},
    {TextId::TextNeon, "霓虹"},
    {TextId::TextFingerTapping, "触发"},
    {TextId::TextStream, "流光"},
    {TextId::TextMouseColor, "鼠标颜色"},
    {TextId::TextClick, "左键"},
    {TextId::TextMenu, "右键"},
    {TextId::TextScroll, "中键"},
    {TextId::TextForward, "前进"},
    {TextId::TextBack, "后退"},
    {TextId::TextDpiSettingMenu, "DPI 设置 +"},
    {TextId::TextAdditionalMenu, "附加命令 +"},
    {TextId::TextMultimediaMenu, "多媒体命令 +"},
    {TextId::TextBasicMenu, "基本命令 +"},
    {TextId::TextAssignKey, "单键"},
    {TextId::TextMacro, "宏"},
    {TextId::TextDeactivated, "禁用"},
    {TextId::TextLeftTiltScroll, "左倾滚动"},
    {TextId::TextRightTiltScroll, "右倾滚动"},
    {TextId::TextDoubleClick, "双击"},
    {TextId::TextSnipe, "狙击"},
    {TextId::TextClickGuard, "左键功能必须选择！"},
    {TextId::TextWebAddress, kMakerWebAddress},
    {TextId::TextUpdate, "固件升级"},
    {TextId::TextDpiStage1, "DPI 已切换到第一档 "},
    {TextId::TextDpiStage2, "DPI 已切换到第二档 "},
    {TextId::TextDpiStage3, "DPI 已切换到第三档 "},
    {TextId::TextDpiStage4, "DPI 已切换到第四档 "},
    {TextId::TextDpiStage5, "DPI 已切换到第五档 "},
    {TextId::TextDpiStage6, "DPI 已切换到第六档 "},
    {TextId::TextDpiStage7, "DPI 已切换到第七档 "},
    {TextId::TextDpiStage8, "DPI 已切换到第八档 "},
    {TextId::TextExit, "退出"},
    {TextId::TextDeviceMissing, "系统未检测到 Brevak-10800dpi！"},
    {TextId::TextDeviceFound, "系统已检测到 Brevak-10800dpi。"},
    {TextId::TextResetQuestion, "是否恢复到出厂默认值?"},
    {TextId::TextAttention, "注意!"},
    {TextId::TextColorNote, "注意：驱动中的产品颜色仅供参考，请以实物为准，谢谢！"},
    {TextId::TextOff, "关闭"},
    {TextId::TextOn, "开启"},
    // Damaged profile files
    {TextId::TextProfileFileUnreadable,
     "无法读取配置文件 %1（%2）。该文件保持原样，未从中读取任何设置。"},
    {TextId::TextProfileRecordMissing, "配置 %1 的设置文件丢失，该配置已恢复为出厂设置。"},
    {TextId::TextProfileRecordDamaged,
     "配置 %1 的设置文件已损坏（%2 字节，应为 1885 "
     "字节）。文件保持原样，在您重置该配置或载入已保存的配置之前，不会向鼠标发送任何设置。"},
    {TextId::TextImportLabelsMissing, "未找到按键名称文件 %1，按键名称已根据按键功能生成。"},
}};

// Looks at the ids alone, at compile time. A text that is empty, in the wrong language or lacking
// a placeholder does not stop the build, so those need checking by eye.
static_assert(CoversEveryEntryOnce(kTexts));

}  // namespace

// The table's name has internal linkage, which lets each language file call its own table kTexts
// without a clash at link time. This function is what gives the table a distinct name outside, and
// TextsFor picks it for "CHS".
const LanguageTexts& SimplifiedChineseTexts()
{
    // The table has static storage duration and a constant initializer, so the reference stays
    // valid for the whole run and can be used even while other globals are still being
    // constructed.
    return kTexts;
}

}  // namespace brevak
