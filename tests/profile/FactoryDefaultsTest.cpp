/*
 * Checks the factory defaults byte by byte, a few conversions from stored values, and the store
 * that keeps a working copy, an applied copy and a device image. The byte test fills a record with
 * a marker first, so bytes the defaults leave alone can be told from bytes they write.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "profile/Conversions.h"
#include "profile/FactoryDefaults.h"
#include "profile/SettingsStore.h"

namespace brevak {
namespace {

TEST(FactoryDefaults, WritesExactlyTheListedRanges)
{
    SettingsRecord r;
    std::memset(&r, 0xAA, sizeof r);
    ApplyFactoryDefaults(r);
    // Offsets that must survive. 14, 22 and 30 are the eighth bytes of the DPI rows starting at 7,
    // 15 and 23, and 106 to 111 is the gap between the six light colours (88 + 6 * 3 = 106) and
    // the colour index at 112.
    std::set<std::size_t> kept = {0, 14, 22, 30, 38};
    for (std::size_t i = 73; i <= 87; ++i) kept.insert(i);
    for (std::size_t i = 106; i <= 111; ++i) kept.insert(i);
    for (std::size_t i = 123; i <= 135; ++i) kept.insert(i);
    for (std::size_t i = 154; i <= 159; ++i) kept.insert(i);
    for (std::size_t i = 323; i < kRecordSize; ++i) kept.insert(i);
    // No default is 0xAA, so every written byte differs from the fill.
    for (std::size_t i = 0; i < kRecordSize; ++i)
        EXPECT_EQ(r.Bytes()[i] == 0xAA, kept.count(i) == 1) << "offset " << i;

    // Written bytes do not depend on what was there before.
    SettingsRecord zero{};
    ApplyFactoryDefaults(zero);
    for (std::size_t i = 1; i <= 322; ++i) {
        if (!kept.count(i)) {
            EXPECT_EQ(r.Bytes()[i], zero.Bytes()[i]) << "offset " << i;
        }
    }
}

TEST(FactoryDefaults, Values)
{
    SettingsRecord r{};
    ApplyFactoryDefaults(r);
    const uint8_t standard[] = {12, 24, 48, 72, 108, 144, 180};
    // Seven entries are compared because the row's eighth byte gets no default.
    EXPECT_EQ(std::memcmp(r.dpiStandard, standard, 7), 0);
    EXPECT_EQ(StandardDpi(r.dpiStandard[6]), 10800);
    EXPECT_EQ(FineDpi(r.dpiFine[6]), 12000);
    EXPECT_EQ(r.dpiColor[5][1], 128);
    EXPECT_EQ(r.pointerPrecision, 255);  // off
    EXPECT_EQ(DoubleClickTimeMs(r.doubleClickSpeed), 550);
    EXPECT_EQ(r.buttonType[3], 17);
    EXPECT_EQ(r.buttonType[7], 13);  // column 7 exists in the stored defaults
    EXPECT_EQ(r.buttonDpiAction[7], 0);
    EXPECT_EQ(r.buttonDpiAction[5], 1);
    EXPECT_EQ(r.buttonSpare[1], 2);
    EXPECT_EQ(r.lightColor[5][2], 255);
    EXPECT_EQ(r.padParam[0], 3);
    EXPECT_EQ(r.reserved3, 6);
}

TEST(Conversions, Table)
{
    EXPECT_EQ(StandardDpi(144), 7200);
    EXPECT_EQ(StandardDpi(145), 7300);
    EXPECT_EQ(StandardDpi(1), 50);
    EXPECT_EQ(PollingHz(0), 500);
    EXPECT_EQ(PollingHz(1), 1000);
    EXPECT_EQ(PollingHz(8), 125);
    // The two ends are pinned: setting 1 gives 1 and setting 11 gives 20, the limits of the
    // Windows pointer speed.
    EXPECT_EQ(WindowsPointerSpeed(1), 1);
    EXPECT_EQ(WindowsPointerSpeed(11), 20);
    EXPECT_EQ(SensitivityCommandValue(5), 100);
}

TEST(SettingsStore, CommitDiscardAndDeviceImage)
{
    SettingsStore s;
    s.ApplyFactoryDefaults();
    // This edit comes before the commit and so belongs to the applied copy. The later discard must
    // bring back 9, while the edits made after the commit are lost.
    s.Working().macroSlot[3][7] = 9;
    s.CommitAppliedCopy();
    s.Working().sensitivityX = 11;
    s.Working().macroSlot[3][7] = 1;
    s.DiscardEdits();
    EXPECT_EQ(s.Working().sensitivityX, 5);
    EXPECT_EQ(s.Working().macroSlot[3][7], 9);

    s.Image()[0] = 4;
    s.Image()[2479] = 7;
    s.Working().profileIndex = 3;
    s.ClearDeviceImage();
    for (uint8_t b : s.Image()) ASSERT_EQ(b, 0);
    // Clearing the image also resets the profile index in the working copy.
    EXPECT_EQ(s.Working().profileIndex, 0);
    EXPECT_EQ(s.Applied().sensitivityX, 5);  // the applied copy is not touched
}

}  // namespace
}  // namespace brevak
