/*
 * Checks the bytes that the command builders produce from a settings record, with no device or
 * link involved. The two lighting tests walk a table, putting each case into a fresh factory
 * record, while the others spell out single packets. Checksums are tested through ChecksumOk
 * instead of as literal values.
 */
#include <gtest/gtest.h>

#include "SimFixture.h"
#include "device/DeviceCommands.h"

namespace brevak::test {
namespace {

TEST(DeviceCommandsTest, MouseLightingTable)
{
    struct Case {
        const char* name;
        uint8_t effect, param, colorIndex;
        // Standard sends eight times param, except that 1 gives 0: 6 becomes 48, and 40 becomes
        // 320, of which a byte keeps 64. Respiration, neon, finger tapping and stream send 12 -
        // param, so 3 becomes 9.
        std::array<uint8_t, 4> b1to4;
    };
    // param goes into the slot that the effect reads.
    const Case cases[] = {
        {"off", 0, 6, 0, {0, 0, 0, 0}},
        {"standard at 1", 1, 1, 0, {0, 0, 0, 0}},
        {"standard at 6", 1, 6, 0, {0, 0, 48, 0}},
        {"standard wraps", 1, 40, 0, {0, 0, 64, 0}},
        {"respiration", 2, 3, 0, {0x01, 0x00, 0x32, 9}},
        {"respiration multi-colour", 2, 3, 5, {0x01, 0x07, 0x32, 9}},
        {"neon", 3, 1, 0, {0x02, 0x07, 0x32, 11}},
        {"finger tapping", 4, 6, 0, {0x03, 0x07, 0x32, 6}},
        {"stream", 9, 2, 0, {0x04, 0x07, 0x32, 10}},
        {"unknown", 5, 2, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SettingsRecord r = FactoryRecord();
        r.lightEffect = c.effect;
        // Effect n reads slot n - 1, so stream (9) reads slot 8. Off has no slot, and 0 keeps the
        // index from becoming -1.
        const int slot = c.effect == 9 ? 8 : c.effect == 0 ? 0 : c.effect - 1;
        r.lightParam[slot] = c.param;
        r.lightColorIndex = c.colorIndex;
        const Packet p = LightingPacket(r);
        EXPECT_EQ(p[0], kCmdSetLighting) << c.name;
        EXPECT_EQ((std::array<uint8_t, 4>{p[1], p[2], p[3], p[4]}), c.b1to4) << c.name;
        EXPECT_EQ(p[5] | p[6], 0) << c.name;
        EXPECT_TRUE(ChecksumOk(p)) << c.name;
    }
}

TEST(DeviceCommandsTest, PadLightingTable)
{
    struct Case {
        const char* name;
        uint8_t effect, param, colorIndex;
        // Unlike the mouse, the pad gets param unreversed: respiration at 5 sends 5, not 7. Colour
        // index 5 changes 0x20 to 0x70, but its colour bytes are still sent.
        PadParams p2to8;
    };
    // padColor entries: 1 = (255, 255, 0), 5 = (0, 255, 255).
    const Case cases[] = {
        {"off", 0, 3, 1, {}},
        {"standard at 1", 1, 1, 1, {}},
        {"standard", 1, 4, 1, {0, 32, 0, 0x20, 255, 255, 0}},
        {"respiration", 2, 5, 1, {0x01, 0x32, 5, 0x20, 255, 255, 0}},
        {"respiration multi-colour", 2, 5, 5, {0x01, 0x32, 5, 0x70, 0, 255, 255}},
        {"neon", 3, 2, 1, {0x02, 0x32, 2, 0, 0, 0, 0}},
        {"stream", 9, 6, 1, {0x03, 0x32, 6, 0, 0, 0, 0}},
        {"finger tapping is not a pad effect", 4, 6, 1, {}},
    };
    for (const Case& c : cases) {
        SettingsRecord r = FactoryRecord();
        r.padEffect = c.effect;
        const int slot = c.effect == 9 ? 8 : c.effect == 0 ? 0 : c.effect - 1;
        r.padParam[slot] = c.param;
        r.padColorIndex = c.colorIndex;
        EXPECT_EQ(PadLightingParams(r), c.p2to8) << c.name;
    }
}

TEST(DeviceCommandsTest, PadColoursComeInPairs)
{
    SettingsRecord r{};
    // Numbers the bytes 1 to 18 across six colours, so each expected value names its source: 13 is
    // the first byte of colour 4.
    for (int i = 0; i < 18; ++i) r.padColor[i / 3][i % 3] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(PadColorParams(r, 0), (PadParams{1, 2, 3, 4, 5, 6, 0}));
    // The second argument counts pairs: 2 takes colours 4 and 5.
    EXPECT_EQ(PadColorParams(r, 2), (PadParams{13, 14, 15, 16, 17, 18, 0}));
}

TEST(DeviceCommandsTest, StagePacketsPickTheRowAndTheEnabledStages)
{
    SettingsRecord r = FactoryRecord();
    r.dpiEnabled[0] = 0;
    r.dpiEnabled[6] = 7;  // any non-zero value enables
    const Packet standard = Stages1to4Packet(r, true, 3);
    // Bit 0 of 0xFE is clear because the first stage is disabled. The checksum byte is compared
    // with itself here and checked by ChecksumOk below.
    EXPECT_EQ(standard, (Packet{0x07, 3, 0xFE, 11, 23, 47, 71, standard[7]}));
    const Packet fine = Stages5to7Packet(r, false);
    EXPECT_EQ(fine, (Packet{0x08, 59, 79, 119, 0, 0, 0, fine[7]}));
    EXPECT_TRUE(ChecksumOk(standard));
    EXPECT_TRUE(ChecksumOk(fine));
}

TEST(DeviceCommandsTest, SensitivityKeepsTheLowByte)
{
    SettingsRecord r{};
    r.sensitivityX = 1;
    // 13 times 20 is 260, and 260 - 256 leaves 4.
    r.sensitivityY = 13;  // 260 wraps to 4
    const Packet p = SensitivityPacket(r);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 4);
}

}  // namespace
}  // namespace brevak::test
