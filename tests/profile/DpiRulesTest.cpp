/*
 * Pins the arithmetic that turns a one-byte stage code into a DPI value and back on two scales,
 * and the record edits built on it. The free functions are checked first, with tables and a round
 * trip over the codes of both scales. Bars, toggles and colours then run on a zeroed
 * SettingsRecord, partly through raw byte offsets, so the record layout is pinned as well. The
 * last tests drive DpiValueEdit, which must be opened on a stage before Commit can store typed
 * text there.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "profile/DpiRules.h"

namespace brevak {
namespace {

// The fine scale needs the second flag set and the first one clear. With both set the first wins,
// so three of the four combinations give Standard.
TEST(DpiRules, ScaleInForce)
{
    EXPECT_EQ(ScaleForVariants(false, false), DpiScale::Standard);
    EXPECT_EQ(ScaleForVariants(true, false), DpiScale::Standard);
    EXPECT_EQ(ScaleForVariants(false, true), DpiScale::Fine);
    EXPECT_EQ(ScaleForVariants(true, true), DpiScale::Standard);
}

TEST(DpiRules, CodeToDpi)
{
    EXPECT_EQ(DpiOfCode(DpiScale::Standard, 1), 50);
    // The standard scale bends at code 144: up to there a code is worth 50 DPI (144 * 50 = 7200),
    // above it a further step adds 100, so 180 gives 7200 + 36 * 100 = 10800. The fine scale is a
    // plain 100 per code, 120 * 100 = 12000.
    EXPECT_EQ(DpiOfCode(DpiScale::Standard, 144), 7200);
    EXPECT_EQ(DpiOfCode(DpiScale::Standard, 145), 7300);
    EXPECT_EQ(DpiOfCode(DpiScale::Standard, 180), 10800);
    EXPECT_EQ(DpiOfCode(DpiScale::Fine, 1), 100);
    EXPECT_EQ(DpiOfCode(DpiScale::Fine, 120), 12000);
}

TEST(DpiRules, TypedValueRule)
{
    struct Case {
        DpiScale scale;
        long long typed;
        uint8_t code;
    };
    // A typed value between two steps goes down to the lower one: 7299 lies between 7200 (code
    // 144) and 7300 (code 145) and gives 144. Values below the first step still give code 1, and
    // values beyond the top stop at 180 or 120.
    const Case cases[] = {
        {DpiScale::Standard, 0, 1},       {DpiScale::Standard, 50, 1},
        {DpiScale::Standard, 75, 1},      {DpiScale::Standard, 99, 1},
        {DpiScale::Standard, 100, 2},     {DpiScale::Standard, 7200, 144},
        {DpiScale::Standard, 7201, 144},  {DpiScale::Standard, 7250, 144},
        {DpiScale::Standard, 7299, 144},  {DpiScale::Standard, 7300, 145},
        {DpiScale::Standard, 10799, 179}, {DpiScale::Standard, 10800, 180},
        {DpiScale::Standard, 99999, 180}, {DpiScale::Fine, 0, 1},
        {DpiScale::Fine, 50, 1},          {DpiScale::Fine, 199, 1},
        {DpiScale::Fine, 1234, 12},       {DpiScale::Fine, 12000, 120},
        {DpiScale::Fine, 12001, 120},     {DpiScale::Fine, 99999, 120},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeForDpi(c.scale, c.typed), c.code)
            << (c.scale == DpiScale::Fine ? "fine " : "standard ") << c.typed;
    }
    // Every DPI a code means types back to that code.
    for (DpiScale scale : {DpiScale::Standard, DpiScale::Fine}) {
        for (int code = 1; code <= MaxDpiCode(scale); ++code) {
            ASSERT_EQ(CodeForDpi(scale, DpiOfCode(scale, static_cast<uint8_t>(code))), code);
        }
        // Both limits must be values that a code stands for exactly. A limit between two steps
        // would come back rounded down and fail here.
        EXPECT_EQ(DpiOfCode(scale, CodeForDpi(scale, MinDpi(scale))), MinDpi(scale));
        EXPECT_EQ(DpiOfCode(scale, CodeForDpi(scale, MaxDpi(scale))), MaxDpi(scale));
    }
}

TEST(DpiRules, LeadingNumber)
{
    // Text without a leading digit reads as 0, which CodeForDpi turns into code 1, so empty or
    // wordy input needs no path of its own. Reading stops at the first non-digit, and leading
    // zeros do not switch to octal: "00120" is 120, not 80.
    EXPECT_EQ(LeadingNumber(""), 0);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_EQ(LeadingNumber("800dpi"), 800);
    EXPECT_EQ(LeadingNumber("00120"), 120);
    // Far beyond any DPI: saturates and still maps to the top code.
    const long long huge = LeadingNumber("99999999999999999999999999999");
    // The exact saturated value is left open. It has to exceed 12000, the top of the larger scale,
    // so that it is clamped on both.
    EXPECT_GT(huge, 12000);
    EXPECT_EQ(CodeForDpi(DpiScale::Standard, huge), 180);
}

TEST(DpiRules, ReleasingABarEnablesTheStageTypingDoesNot)
{
    SettingsRecord record{};
    ReleaseStageBar(record, DpiScale::Standard, 2, 40);
    // The standard codes start at offset 7, the fine codes at 15 and the enable bytes at 23. Raw
    // offsets are used so that a shifted field fails here even when the named members still agree
    // with each other.
    EXPECT_EQ(record.Bytes()[7 + 2], 40);
    EXPECT_EQ(record.Bytes()[23 + 2], 1);

    SetStageCode(record, DpiScale::Standard, 4, 60);
    EXPECT_EQ(record.dpiStandard[4], 60);
    // Storing a code this way leaves the enable byte alone, so a stage that is off stays off.
    EXPECT_EQ(record.dpiEnabled[4], 0);

    // The fine scale writes its own row only.
    ReleaseStageBar(record, DpiScale::Fine, 6, 90);
    EXPECT_EQ(record.Bytes()[15 + 6], 90);
    EXPECT_EQ(record.dpiStandard[6], 0);
    EXPECT_EQ(record.dpiEnabled[6], 1);
}

TEST(DpiRules, BarsClampStoredCodesIntoTheirRange)
{
    SettingsRecord record{};
    record.dpiStandard[0] = 180;
    record.dpiFine[0] = 180;
    record.dpiFine[1] = 0;
    // 180 is valid in the standard row but above the fine row's top of 120, and 0 lies below the
    // lowest code. The clamping is done on the returned value, so the same stored 180 shows as 180
    // or 120 depending on the scale.
    EXPECT_EQ(StageBarValue(record, DpiScale::Standard, 0), 180);
    EXPECT_EQ(StageBarValue(record, DpiScale::Fine, 0), 120);
    EXPECT_EQ(StageBarValue(record, DpiScale::Fine, 1), 1);
    // Reading never writes: switching scales leaves both rows as they were.
    EXPECT_EQ(record.dpiFine[0], 180);
}

TEST(DpiRules, ToggleAndColour)
{
    SettingsRecord record{};
    // The two rules read the same byte differently: a stored 2 counts as on for the toggle, which
    // takes it to 0, but does not make the colour editable. After the second toggle the byte is 1,
    // and that does.
    record.dpiEnabled[3] = 2;
    EXPECT_FALSE(StageColorEditable(record, 3));
    ToggleStage(record, 3);
    EXPECT_EQ(record.dpiEnabled[3], 0);
    ToggleStage(record, 3);
    EXPECT_EQ(record.dpiEnabled[3], 1);
    EXPECT_TRUE(StageColorEditable(record, 3));
    EXPECT_FALSE(StageColorEditable(record, 7));
}

// Gives stage i the standard code 12 * (i + 1), so the stages all differ and a write to the wrong
// one shows up: stage 1 holds 24 (1200 DPI) and stage 5 holds 72. The fine row and the enable
// bytes stay 0.
class DpiValueEditTest : public ::testing::Test {
protected:
    DpiValueEditTest()
    {
        for (std::size_t i = 0; i < kStageCount; ++i) {
            record.dpiStandard[i] = static_cast<uint8_t>(12 * (i + 1));
        }
    }
    SettingsRecord record{};
    DpiValueEdit edit;
};

TEST_F(DpiValueEditTest, TypedValueIsStoredWithTheRule)
{
    EXPECT_EQ(edit.Open(record, DpiScale::Standard, 1), "1200");
    EXPECT_EQ(edit.OpenStage(), 1);
    EXPECT_EQ(edit.Commit(record, DpiScale::Standard, "7250"), 144);
    EXPECT_EQ(record.dpiStandard[1], 144);
    EXPECT_EQ(record.dpiEnabled[1], 0);
    // Commit also ends the edit; -1 means that no stage is open.
    EXPECT_EQ(edit.OpenStage(), -1);

    // An emptied edit gives the lowest code.
    edit.Open(record, DpiScale::Standard, 2);
    EXPECT_EQ(edit.Commit(record, DpiScale::Standard, ""), 1);
}

TEST_F(DpiValueEditTest, SameValueTypedIntoTwoStagesReachesBoth)
{
    edit.Open(record, DpiScale::Standard, 0);
    EXPECT_EQ(edit.Commit(record, DpiScale::Standard, "800"), 16);
    edit.Open(record, DpiScale::Standard, 1);
    // The text is the same as in the previous commit but must still be stored. What counts as
    // unchanged is therefore judged against the text this stage was opened with, 1200, and not
    // against the last one typed.
    EXPECT_EQ(edit.Commit(record, DpiScale::Standard, "800"), 16);
    EXPECT_EQ(record.dpiStandard[0], 16);
    EXPECT_EQ(record.dpiStandard[1], 16);
}

TEST_F(DpiValueEditTest, OpeningAndLeavingWithoutTypingChangesNothing)
{
    record.dpiStandard[3] = 145;  // a bar dragged since the last Apply
    const SettingsRecord before = record;
    const std::string shown = edit.Open(record, DpiScale::Standard, 3);
    EXPECT_EQ(shown, "7300");
    // Committing the very text that Open returned gives nullopt instead of a code, which lets the
    // caller tell an untouched edit from a stored one. The whole record is compared afterwards, so
    // a side effect on another field would show too.
    EXPECT_EQ(edit.Commit(record, DpiScale::Standard, shown), std::nullopt);
    EXPECT_EQ(std::memcmp(record.Bytes(), before.Bytes(), kRecordSize), 0);
    // No edit open: nothing to commit.
    EXPECT_EQ(edit.Commit(record, DpiScale::Standard, "400"), std::nullopt);
    EXPECT_EQ(std::memcmp(record.Bytes(), before.Bytes(), kRecordSize), 0);
}

TEST_F(DpiValueEditTest, FineScaleEdit)
{
    record.dpiFine[5] = 30;
    EXPECT_EQ(edit.Open(record, DpiScale::Fine, 5), "3000");
    EXPECT_EQ(edit.Commit(record, DpiScale::Fine, "12001"), 120);
    EXPECT_EQ(record.dpiFine[5], 120);
    // The standard row keeps the fixture's 12 * 6 = 72 for this stage, because an edit on the fine
    // scale writes its own row.
    EXPECT_EQ(record.dpiStandard[5], 72);
}

}  // namespace
}  // namespace brevak
