/*
 * Checks which lighting effect allows which swatches, colours and level bars, for the mouse and
 * for the pad. Most rules hold for both, so one parameterised suite runs twice with different
 * record offsets; the plain tests cover where the two differ and that they do not overwrite each
 * other. SelectEffect sets the state that the other calls obey: whether a swatch, a colour or a
 * level is accepted depends on the effect stored in the record at that moment.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "profile/LightingRules.h"

namespace brevak {
namespace {

// Says where one target keeps its lighting bytes, so that the shared tests can read the record by
// offset. `param` is the first of nine level bytes, and `colors` is the first of the swatch
// colours at three bytes each.
struct Target {
    LightingTarget target;
    std::size_t effect, param, spare, colors, colorIndex;  // record offsets
};
// The nine level bytes end right before the spare byte: 64 + 9 = 73 for the mouse and 114 + 9 =
// 123 for the pad.
constexpr Target kMouse{LightingTarget::Mouse, 63, 64, 73, 88, 112};
constexpr Target kPad{LightingTarget::Pad, 113, 114, 123, 136, 160};

class LightingRulesTest : public ::testing::TestWithParam<Target> {
protected:
    uint8_t& At(std::size_t offset) { return record.Bytes()[offset]; }
    SettingsRecord record{};
};

TEST_P(LightingRulesTest, SelectEffectClearsSpareAndDropsMultiColourForStandard)
{
    const Target t = GetParam();
    At(t.spare) = 0x5A;
    At(t.colorIndex) = 5;
    SelectEffect(record, t.target, 2);
    EXPECT_EQ(At(t.effect), 2);
    EXPECT_EQ(At(t.spare), 0);
    EXPECT_EQ(At(t.colorIndex), 5);

    At(t.spare) = 1;
    SelectEffect(record, t.target, 1);
    EXPECT_EQ(At(t.spare), 0);
    // Index 5 is the multi-colour swatch, which effect 1 does not offer, so the selection falls
    // back to 0. Index 3 below is an ordinary swatch and survives the same call.
    EXPECT_EQ(At(t.colorIndex), 0);

    At(t.colorIndex) = 3;
    SelectEffect(record, t.target, 1);
    EXPECT_EQ(At(t.colorIndex), 3);
}

TEST_P(LightingRulesTest, SwatchSelectionPerEffect)
{
    const Target t = GetParam();
    SelectEffect(record, t.target, 1);
    EXPECT_FALSE(SelectSwatch(record, t.target, 5));
    EXPECT_TRUE(SelectSwatch(record, t.target, 4));
    EXPECT_EQ(At(t.colorIndex), 4);

    SelectEffect(record, t.target, 2);
    EXPECT_TRUE(SelectSwatch(record, t.target, 5));
    EXPECT_EQ(At(t.colorIndex), 5);
    EXPECT_EQ(OutlinedSwatch(record, t.target), 5);

    SelectEffect(record, t.target, 1);
    EXPECT_EQ(At(t.colorIndex), 0);
    EXPECT_EQ(OutlinedSwatch(record, t.target), 0);

    // These effects take neither a swatch nor a user colour. OutlinedSwatch reports 5 for them by
    // rule and not from the record, whose stored index is still 0 after the loop.
    for (uint8_t effect : {0, 3, 4, 9}) {
        SelectEffect(record, t.target, effect);
        EXPECT_FALSE(SelectSwatch(record, t.target, 2)) << int(effect);
        EXPECT_FALSE(SetUserColor(record, t.target, 2, 1, 2, 3)) << int(effect);
        EXPECT_EQ(OutlinedSwatch(record, t.target), 5) << int(effect);
    }
    EXPECT_EQ(At(t.colorIndex), 0);
    EXPECT_FALSE(SelectSwatch(record, t.target, -1));
}

TEST_P(LightingRulesTest, UserColoursOnlyUnderStandardAndRespiration)
{
    const Target t = GetParam();
    SelectEffect(record, t.target, 2);
    EXPECT_TRUE(SetUserColor(record, t.target, 4, 10, 20, 30));
    // Swatch 4 starts at 4 * 3 = 12 bytes from the first colour.
    EXPECT_EQ(At(t.colors + 12), 10);
    EXPECT_EQ(At(t.colors + 13), 20);
    EXPECT_EQ(At(t.colors + 14), 30);
    // The multi-colour swatch has no colour of its own.
    EXPECT_FALSE(SetUserColor(record, t.target, 5, 1, 1, 1));
    EXPECT_EQ(At(t.colors + 15), 0);
}

TEST_P(LightingRulesTest, OnlyTheEffectsBarStoresALevel)
{
    const Target t = GetParam();
    struct Bar {
        int id;
        uint8_t effect;
        std::size_t paramIndex;
    };
    // The level of an effect is stored at index effect - 1, so effect 9 uses index 8. Effect 4 is
    // left out because the mouse has a bar for it and the pad has none; it is tested separately
    // below.
    const Bar bars[] = {{2037, 1, 0}, {2038, 2, 1}, {2039, 3, 2}, {2045, 9, 8}};
    for (const auto& bar : bars) {
        SelectEffect(record, t.target, bar.effect);
        EXPECT_EQ(EnabledBar(t.target, bar.effect), bar.id);
        EXPECT_TRUE(ReleaseLightBar(record, t.target, bar.id, 6)) << bar.id;
        EXPECT_EQ(At(t.param + bar.paramIndex), 6) << bar.id;
        EXPECT_EQ(BarValue(record, t.target, bar.id), 6);
        // Levels run from 1 to 6. Values outside are refused rather than clamped, unlike the DPI
        // codes.
        EXPECT_FALSE(ReleaseLightBar(record, t.target, bar.id, 0));
        EXPECT_FALSE(ReleaseLightBar(record, t.target, bar.id, 7));
        for (const auto& other : bars) {
            if (other.id != bar.id) {
                // Level 3 is valid in itself; the refusal comes from the bar belonging to an
                // effect that is not selected.
                EXPECT_FALSE(ReleaseLightBar(record, t.target, other.id, 3)) << other.id;
            }
        }
    }
    SettingsRecord before = record;
    for (uint8_t effect : {0, 5, 6, 7, 8, 10, 200}) {
        SelectEffect(record, t.target, effect);
        EXPECT_EQ(EnabledBar(t.target, effect), std::nullopt) << int(effect);
        for (const auto& bar : bars) {
            EXPECT_FALSE(ReleaseLightBar(record, t.target, bar.id, 3));
        }
    }
    // The comparison covers the nine level bytes and not the whole record, because SelectEffect
    // itself changes the effect byte. It shows that neither choosing an effect without a bar nor a
    // refused release alters a stored level.
    EXPECT_EQ(std::memcmp(record.Bytes() + t.param, before.Bytes() + t.param, 9), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, LightingRulesTest, ::testing::Values(kMouse, kPad),
                         [](const auto& info) {
                             // The returned name becomes part of the test name, so it must be
                             // unique within the suite and free of blanks and punctuation.
                             return info.param.target == LightingTarget::Mouse ? "Mouse" : "Pad";
                         });

TEST(LightingRules, FingerTappingIsTheMousesOwn)
{
    SettingsRecord record{};
    SelectEffect(record, LightingTarget::Mouse, 4);
    EXPECT_TRUE(ReleaseLightBar(record, LightingTarget::Mouse, 2040, 5));
    // Effect 4 follows the same index rule: 64 + 3 = 67 for the mouse. The matching pad byte, 114
    // + 3 = 117, has to stay 0 further down.
    EXPECT_EQ(record.Bytes()[67], 5);
    EXPECT_FALSE(SelectSwatch(record, LightingTarget::Mouse, 0));

    SelectEffect(record, LightingTarget::Pad, 4);
    EXPECT_EQ(EnabledBar(LightingTarget::Pad, 4), std::nullopt);
    EXPECT_FALSE(ReleaseLightBar(record, LightingTarget::Pad, 2040, 5));
    EXPECT_EQ(record.Bytes()[117], 0);

    EXPECT_EQ(EffectForCliName(LightingTarget::Mouse, "finger"), 4);
    EXPECT_EQ(EffectForCliName(LightingTarget::Pad, "finger"), std::nullopt);
    EXPECT_EQ(EffectForCliName(LightingTarget::Pad, "off"), 0);
    EXPECT_EQ(EffectForCliName(LightingTarget::Pad, "stream"), 9);
    EXPECT_EQ(EffectForCliName(LightingTarget::Mouse, "Neon"), std::nullopt);
}

TEST(LightingRules, LitOption)
{
    struct Case {
        LightingTarget target;
        uint8_t effect;
        std::optional<uint8_t> lit;
    };
    // An empty value means that no option is lit. On the mouse, effect 8 lights the option of
    // effect 4; the pad has no such option, so both 4 and 8 give nothing there.
    const Case cases[] = {
        {LightingTarget::Mouse, 1, 1},   {LightingTarget::Mouse, 4, 4},
        {LightingTarget::Mouse, 8, 4},   {LightingTarget::Mouse, 9, 9},
        {LightingTarget::Mouse, 7, {}},  {LightingTarget::Mouse, 0, {}},
        {LightingTarget::Mouse, 10, {}}, {LightingTarget::Pad, 3, 3},
        {LightingTarget::Pad, 4, {}},    {LightingTarget::Pad, 8, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LitOptionEffect(c.target, c.effect), c.lit) << int(c.effect);
    }
}

TEST(LightingRules, MouseAndPadDoNotTouchEachOther)
{
    SettingsRecord record{};
    record.lightColorIndex = 5;
    record.lightSpare = 9;
    // Effect 1 resets the index and the spare byte of its own target. The 5 and the 9 set for the
    // mouse are values that this reset would wipe if it used the wrong offsets.
    SelectEffect(record, LightingTarget::Pad, 1);
    EXPECT_EQ(record.lightColorIndex, 5);
    EXPECT_EQ(record.lightSpare, 9);
    EXPECT_EQ(record.lightEffect, 0);
    EXPECT_EQ(record.padEffect, 1);
}

}  // namespace
}  // namespace brevak
