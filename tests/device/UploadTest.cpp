#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "GoldenCases.h"
#include "SimFixture.h"
#include "device/ButtonBlock.h"

namespace brevak::test {
namespace {

class UploadTest : public SimFixture {
protected:
    void SetUp() override { PrepareMemory(sim); }

    // Takes the targets from the link at the time of the call and passes no macro memory, so all
    // twelve macro slots go out on each upload.
    UploadResult Apply(const SettingsRecord& r, const UploadProgressFn& progress = {})
    {
        return uploader.ApplySettings(link.Targets(), r, progress);
    }

    static void FillMacros(SettingsRecord& r)
    {
        // The value depends on slot and offset and wraps at 8 bits: slot 1 starts with 16, and
        // slot 11 ends with 176 + 129 = 305, stored as 49. A slot written to the wrong place
        // therefore shows up.
        for (std::size_t s = 0; s < kMacroSlotCount; ++s)
            for (std::size_t i = 0; i < kMacroSlotSize; ++i)
                r.macroSlot[s][i] = static_cast<uint8_t>(s * 16 + i);
    }
};

// Whole uploads, byte for byte and with every wait, against the reviewed logs in
// tests/device/golden (checked independently by WireCheckTest). scripts/golden writes fresh logs
// through BREVAK_GOLDEN_OUT and shows the difference.
TEST_F(UploadTest, UploadsMatchTheirGoldenWireLogs)
{
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.file);
        // Each case gets its own clock, devices and uploader, so times and device memory do not
        // carry over from the case before.
        VirtualClock caseClock;
        VirtualHidBackend caseSim{caseClock};
        PrepareMemory(caseSim);
        TempDir dir;
        const auto log = dir.Path() / "wire.log";
        caseSim.SetWireLog(log.string());
        for (SimDevice d : c.devices) caseSim.Plug(d);
        DeviceLink caseLink{caseSim};
        caseLink.FindAll();
        DeviceImage caseImage{};
        Uploader caseUploader{caseClock, caseImage};
        EXPECT_TRUE(caseUploader.ApplySettings(caseLink.Targets(), c.record, {}).Ok());

        const std::string fresh = ReadText(log);
        // The fresh log is written out before the comparison, so a run that fails still leaves the
        // new log to look at.
        if (const char* out = std::getenv("BREVAK_GOLDEN_OUT"))
            std::ofstream(std::filesystem::path(out) / c.file, std::ios::binary) << fresh;
        const std::string golden = ReadText(GoldenDir() / c.file);
        // ReadText returns an empty string for a file that is not there, so this check separates a
        // missing log from a differing one.
        EXPECT_FALSE(golden.empty()) << "no reviewed log: run scripts/golden";
        EXPECT_EQ(fresh, golden);
    }
}

TEST_F(UploadTest, OneUploadWaitsTheProtocolsFixedTimes)
{
    Plug(SimDevice::Mouse10800);
    ConnectAll();
    const int64_t before = clock.TotalSleptMs();
    // Calls the upload for a single mouse directly, and the time is taken as a difference so that
    // only its own waits count.
    uploader.UploadSettings(link.CommandHandle(MouseVariant::Mouse10800).get(),
                            link.CommandLengths(), FactoryRecord(), true);
    // 0x81 100, 0x01 50, 0x0B 100, 0x0A 150, 0x87 100, 0x08 50, 0x07 50, 0x03 150,
    // 12 macros x 350, 0x8C 200, 0x0C 150, 0x06 50.
    EXPECT_EQ(clock.TotalSleptMs() - before, 5350);
}

TEST_F(UploadTest, TheMouseKeepsWhatWasUploaded)
{
    Plug(SimDevice::Mouse10800);
    ConnectAll();
    SettingsRecord r = FactoryRecord();
    r.reportInterval = 1;
    r.sensitivityX = 11;
    r.sensitivityY = 3;
    r.dpiEnabled[1] = 0;
    r.lightColorIndex = 2;
    FillMacros(r);
    Apply(r);

    const MouseMemory m = sim.Memory(SimDevice::Mouse10800);
    // Only the first byte comes from the record; the other three are what the mouse answered, sent
    // back as they were.
    EXPECT_EQ(m.pollingGroup, (std::array<uint8_t, 4>{1, 0x00, 0x31, 0x42}));
    // Sensitivity goes out times 20: 11 becomes 220 and 3 becomes 60.
    EXPECT_EQ(m.sensitivity, (std::array<uint8_t, 2>{220, 60}));
    EXPECT_EQ(m.stageCodes, (std::array<uint8_t, 7>{11, 23, 47, 71, 107, 143, 179}));
    // One bit per stage: all seven set is 0x7F, and switching off stage 1 clears bit 1, leaving
    // 0x7D.
    EXPECT_EQ(m.stageEnableMask, 0x7D);
    EXPECT_EQ(m.currentStage, 2);  // read back with 0x87 and sent back with 0x07
    EXPECT_EQ(0, std::memcmp(m.stageColors.data(), r.dpiColor, 21));
    std::array<uint8_t, 128> table{};
    BuildButtonBlock(r, table.data());
    EXPECT_TRUE(std::equal(m.buttonBlock.begin(), m.buttonBlock.end(), table.begin()));
    // A slot has 130 bytes but its write carries 192, so the last 62 are the start of the next
    // slot. Byte 130 of slot 0's write is thus slot 1's first byte, 16. Slot 11 has no successor
    // and is left to the next test.
    for (std::size_t s = 0; s < 11; ++s)
        EXPECT_EQ(0, std::memcmp(m.macroWrites[s].data(), r.macroSlot[s], 192)) << "slot " << s;
    // Selected colour in bytes 0..2; the rest of the block as the mouse had it.
    EXPECT_EQ(m.lightingBlock[0], 0);
    EXPECT_EQ(m.lightingBlock[1], 255);
    EXPECT_EQ(m.lightingBlock[2], 0);
    EXPECT_EQ(m.lightingBlock[3], 0x43);
    EXPECT_EQ(m.lightingBlock[63], 0x7F);
    EXPECT_EQ(m.lightingEffect, (std::array<uint8_t, 6>{0x02, 0x07, 0x32, 8, 0, 0}));
    EXPECT_EQ(m.rejectedPackets, 0);
}

TEST_F(UploadTest, MacroSlot11GoesWholeWithZerosPastTheImage)
{
    Plug(SimDevice::Mouse10800);
    ConnectAll();
    SettingsRecord r = FactoryRecord();
    // A fill without zeros makes the edge visible: bytes 0 to 129 must be 0xEE, and the 62 after
    // them must be zero padding, not whatever follows the slot in memory.
    std::fill(std::begin(r.macroSlot[11]), std::end(r.macroSlot[11]), 0xEE);
    Apply(r);
    const MouseMemory m = sim.Memory(SimDevice::Mouse10800);
    const auto& write = m.macroWrites[11];
    EXPECT_TRUE(
        std::all_of(write.begin(), write.begin() + 130, [](uint8_t b) { return b == 0xEE; }));
    EXPECT_TRUE(std::all_of(write.begin() + 130, write.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(UploadTest, BothVariantsAreWrittenWithThe10800Codes)
{
    Plug(SimDevice::Mouse10800);
    Plug(SimDevice::Mouse3360);
    ConnectAll();
    Apply(FactoryRecord());
    const MouseMemory a = sim.Memory(SimDevice::Mouse10800);
    const MouseMemory b = sim.Memory(SimDevice::Mouse3360);
    EXPECT_EQ(a.stageCodes, (std::array<uint8_t, 7>{11, 23, 47, 71, 107, 143, 179}));
    // With both variants plugged, the 3360 gets the standard row too. It gets the fine row only
    // when it is connected alone, as the next test shows.
    EXPECT_EQ(b.stageCodes, a.stageCodes);
    EXPECT_EQ(b.buttonBlock, a.buttonBlock);
}

TEST_F(UploadTest, Only3360UsesTheFineRow)
{
    Plug(SimDevice::Mouse3360);
    ConnectAll();
    Apply(FactoryRecord());
    // The mouse takes each code less one, so the last stage's 119 stands for 120 in the fine row.
    EXPECT_EQ(sim.Memory(SimDevice::Mouse3360).stageCodes,
              (std::array<uint8_t, 7>{4, 9, 19, 39, 59, 79, 119}));
}

TEST_F(UploadTest, ProgressCountsEveryStepOfEveryDevice)
{
    Plug(SimDevice::Mouse10800);
    Plug(SimDevice::Mouse3360);
    Plug(SimDevice::Pad);
    ConnectAll();
    std::vector<UploadProgress> steps;
    Apply(FactoryRecord(), [&](const UploadProgress& p) { steps.push_back(p); });
    ASSERT_EQ(steps.size(), 2u * kMouseUploadSteps + kPadUploadSteps);
    // Step numbers run on from one device to the next instead of restarting, and the total covers
    // all three from the first report on.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].step, static_cast<int>(i + 1));
        EXPECT_EQ(steps[i].total, static_cast<int>(steps.size()));
    }
    EXPECT_EQ(steps[5].name, "Macro 1");
    EXPECT_EQ(steps.back().name, "Pad lighting");
}

TEST_F(UploadTest, NoDeviceSendsNothing)
{
    ConnectAll();
    const UploadTargets t = link.Targets();
    EXPECT_EQ(Uploader::StepCount(t), 0);
    const UploadResult result = uploader.ApplySettings(t, FactoryRecord());
    EXPECT_EQ(result.transfers, 0);
    // An absent device is skipped altogether, waits included, unlike a channel with a null device,
    // which still sleeps.
    EXPECT_EQ(clock.SleepCount(), 0);
}

TEST_F(UploadTest, PadGetsColoursAndLighting)
{
    Plug(SimDevice::Pad);
    ConnectAll();
    SettingsRecord r = FactoryRecord();
    r.padEffect = 2;
    r.padParam[1] = 5;
    r.padColorIndex = 5;
    const int64_t before = clock.TotalSleptMs();
    EXPECT_TRUE(Apply(r).Ok());
    // Four times the 50 ms that a single pad report waits.
    EXPECT_EQ(clock.TotalSleptMs() - before, 200);
    const PadMemory pad = sim.PadState();
    EXPECT_EQ(0, std::memcmp(pad.colors.data(), r.padColor, 18));
    // Mode 2: 01 32 speed, 0x70 for the multi-colour choice, then entry 5's colour.
    EXPECT_EQ(pad.lighting, (PadParams{0x01, 0x32, 5, 0x70, 0, 255, 255}));
    EXPECT_EQ(pad.readBacks, 1);
}

TEST_F(UploadTest, LeftoverInputIsNotTakenForTheLightingBlock)
{
    Plug(SimDevice::Mouse10800);
    ConnectAll();
    // A report left by an interrupted read waits on the handle before the upload starts.
    sim.QueueInput(SimDevice::Mouse10800, SimInterface::Command, std::vector<uint8_t>(65, 0xAB));
    Apply(FactoryRecord());
    const MouseMemory m = sim.Memory(SimDevice::Mouse10800);
    // These bytes are the mouse's own. Had the upload used the leftover report, they would not
    // have come back unchanged.
    EXPECT_EQ(m.lightingBlock[3], 0x43);
    EXPECT_EQ(m.lightingBlock[63], 0x7F);
}

TEST_F(UploadTest, AMalformedLightingBlockIsNotWrittenBack)
{
    Plug(SimDevice::Mouse10800);
    ConnectAll();
    // This fault shortens both the command answers and the lighting block. The upload still runs
    // on, and the failure shows only in its result.
    sim.SetFault(SimDevice::Mouse10800, SimFault::ShortRead);
    const UploadResult result = Apply(FactoryRecord());
    EXPECT_FALSE(result.Ok());
    const MouseMemory m = sim.Memory(SimDevice::Mouse10800);
    // The short block was refused: only the selected colour, no stray bytes.
    EXPECT_EQ(m.lightingBlock[3], 0);
    EXPECT_EQ(m.lightingBlock[63], 0);
    // Short answers read as zeros, so the polling group goes back as zeros.
    EXPECT_EQ(m.pollingGroup, (std::array<uint8_t, 4>{2, 0, 0, 0}));
}

TEST_F(UploadTest, AMouseThatVanishesMidUploadFailsQuietly)
{
    Plug(SimDevice::Mouse10800);
    ConnectAll();
    int unplugs = 0;
    // Adds one for an unplug and nothing for a plug, so the later check proves that the loss is
    // announced exactly once.
    sim.SetPlugCallback([&](SimDevice, bool plugged, const std::string&) { unplugs += !plugged; });
    sim.SetFault(SimDevice::Mouse10800, SimFault::Vanish, 20);  // in the macro writes
    std::vector<UploadProgress> steps;
    const UploadResult result =
        Apply(FactoryRecord(), [&](const UploadProgress& p) { steps.push_back(p); });
    EXPECT_FALSE(sim.IsPlugged(SimDevice::Mouse10800));
    EXPECT_EQ(unplugs, 1);
    EXPECT_EQ(steps.size(), static_cast<std::size_t>(kMouseUploadSteps));  // ran to the end
    // The fault lets 20 transfers through; those that got through must number exactly that, and
    // the rest are counted as failed while the steps carry on.
    EXPECT_EQ(result.transfers - result.failedTransfers, 20);
    EXPECT_GT(result.failedTransfers, 0);
}

// Stands in for the profile store: records the order and plays a base profile.
class RecordingReset : public FactoryResetSteps {
public:
    // Refers to the same record that ResetToFactory is given, so load and defaults change it in
    // place as a real store would.
    explicit RecordingReset(SettingsRecord& working) : working_(working) {}
    void SetUseBaseFiles(bool on) override { calls.push_back(on ? "base on" : "base off"); }
    void LoadCurrentProfile() override
    {
        calls.push_back("load");
        // Overwrites the macros and the profile index too, so they can only survive if the reset
        // saves them beforehand and puts them back.
        std::memset(&working_, 0x55, sizeof working_);  // the base file's bytes
    }
    void ApplyFactoryDefaults() override
    {
        calls.push_back("defaults");
        // The qualification is needed because the member of the same name hides the free function.
        brevak::ApplyFactoryDefaults(working_);
    }
    void ReadProfileTexts() override { calls.push_back("texts"); }
    std::vector<std::string> calls;

private:
    SettingsRecord& working_;
};

TEST_F(UploadTest, FactoryResetKeepsMacrosAndProfileIndex)
{
    SettingsRecord working = FactoryRecord();
    working.profileIndex = 4;
    FillMacros(working);
    // Neither the factory value nor the 0x55 fill, so the 5 expected at the end must come from the
    // defaults.
    working.sensitivityX = 9;
    const SettingsRecord before = working;
    RecordingReset steps(working);
    bool applied = false;
    // The callback runs inside the reset, between the texts and the switch back from the base
    // files, so at that moment the last recorded call is still the texts.
    ResetToFactory(working, steps, [&] {
        applied = true;
        EXPECT_EQ(steps.calls.back(), "texts");  // apply runs with the base-files flag set
    });
    EXPECT_TRUE(applied);
    EXPECT_EQ(steps.calls,
              (std::vector<std::string>{"base on", "load", "defaults", "texts", "base off"}));
    EXPECT_EQ(working.profileIndex, 4);
    EXPECT_EQ(0, std::memcmp(working.macroSlot, before.macroSlot, sizeof working.macroSlot));
    EXPECT_EQ(working.sensitivityX, 5);
    EXPECT_EQ(working.gap14, 0x55);  // bytes the defaults do not write come from the base file
}

}  // namespace
}  // namespace brevak::test
