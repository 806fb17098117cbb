// Apply with the device memory: which steps go out for each change, that they are the whole
// Apply's transfers byte for byte, that the devices end up holding the same, and every way the
// memory is forgotten at this level (a new connection, a failed transfer, an unplug mid-Apply).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "GoldenCases.h"
#include "SimFixture.h"
#include "WireCheck.h"
#include "device/DeviceMemory.h"

namespace brevak::test {
namespace {

using Wire = std::vector<wire::Entry>;
using Codes = std::vector<uint8_t>;
using Transfer = std::tuple<std::string, std::string, std::vector<uint8_t>>;

// The command codes a device was sent (feature reports), in order.
Codes CommandsTo(const Wire& log, const std::string& dev)
{
    Codes codes;
    for (const wire::Entry& e : log)
        if (e.dev == dev && e.op == "set_feature" && e.data.size() > 1)
            codes.push_back(e.data[1]);
    return codes;
}

// The macro slots a log's 0x05 commands named, per device, in order.
std::vector<int> MacroSlotsSent(const Wire& log, const std::string& dev)
{
    std::vector<int> slots;
    for (const wire::Entry& e : log)
        if (e.dev == dev && e.op == "set_feature" && e.data.size() > 3 && e.data[1] == 0x05)
            slots.push_back(e.data[3]);
    return slots;
}

// What the host sent (feature and output reports), without times: the answers are the
// devices' and differ with what they held before.
bool Sent(const wire::Entry& e)
{
    return e.op == "set_feature" || e.op == "output";
}

std::vector<Transfer> Transfers(const Wire& log)
{
    std::vector<Transfer> out;
    for (const wire::Entry& e : log)
        if (Sent(e))
            out.emplace_back(e.dev, e.op, e.data);
    return out;
}

// The transfers of a whole Apply that belong to the steps `keep` names: a step starts at its
// first command (reads included) and runs to the next step's first command. Steps are named
// by device and by the code of their first command, with the slot for macros ("10800:05/3").
std::vector<Transfer> StepsOf(const Wire& log, const std::set<std::string>& keep)
{
    // First commands of the steps; the others (0x01, 0x08, 0x07, 0x0C, 0x06, pad 0x0A, 0x0B,
    // 0x08) continue the step before them.
    const std::set<uint8_t> mouseStarts = {0x81, 0x0B, 0x0A, 0x87, 0x03, 0x05, 0x8C};
    std::vector<Transfer> out;
    std::string current;
    for (const wire::Entry& e : log) {
        if (e.op == "set_feature" && e.data.size() > 3) {
            const uint8_t code = e.data[1];
            if (e.dev == "pad") {
                if (code == 0x09)
                    current = "pad";
            } else if (mouseStarts.count(code)) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02X", code);
                current = e.dev + ":" + hex;
                if (code == 0x05)
                    current += "/" + std::to_string(e.data[3]);
            }
        }
        if (keep.count(current) && Sent(e))
            out.emplace_back(e.dev, e.op, e.data);
    }
    return out;
}

// What a mouse and the pad hold, without the counters.
auto Held(const MouseMemory& m)
{
    return std::tie(m.pollingGroup, m.sensitivity, m.stageCodes, m.stageEnableMask, m.currentStage,
                    m.stageColors, m.buttonBlock, m.macroWrites, m.lightingBlock, m.lightingEffect);
}

class DeltaApplyTest : public SimFixture {
protected:
    void SetUp() override
    {
        PrepareMemory(sim);
        sim.SetWireLog(logPath.string());
        Plug(SimDevice::Mouse10800);
        Plug(SimDevice::Pad);
        ConnectAll();
    }

    // One Apply with the memory; the wire log of just this Apply.
    Wire Apply(const SettingsRecord& r, std::vector<UploadProgress>* steps = nullptr,
               const UploadTargets* targets = nullptr)
    {
        const std::size_t before = ReadText(logPath).size();
        result = uploader.ApplySettings(
            targets ? *targets : link.Targets(), r,
            [steps](const UploadProgress& p) {
                if (steps)
                    steps->push_back(p);
            },
            &memory);
        std::vector<std::string> errors;
        Wire log = wire::Parse(ReadText(logPath).substr(before), errors);
        EXPECT_TRUE(errors.empty());
        return log;
    }
    // A whole Apply, as the first of a connection.
    Wire FullApply(const SettingsRecord& r)
    {
        memory.ForgetAll();
        return Apply(r);
    }

    TempDir dir;
    std::filesystem::path logPath = dir.Path() / "wire.log";
    DeviceMemory memory;
    UploadResult result;
};

// Each single-setting change sends exactly its step, byte for byte as the whole Apply sends it,
// and leaves the devices holding what a whole Apply of the same record leaves.
TEST_F(DeltaApplyTest, EachChangeSendsOnlyItsStep)
{
    const Codes rate = {0x81, 0x01};
    const Codes stages = {0x87, 0x08, 0x07};
    const Codes lighting = {0x8C, 0x0C, 0x06};
    const Codes pad = {0x09, 0x0A, 0x0B, 0x08};
    struct Case {
        const char* name;
        std::function<void(SettingsRecord&)> change;
        Codes mouse;
        Codes padCodes;
        std::set<std::string> steps;
    };
    const std::vector<Case> cases = {
        {"rate", [](SettingsRecord& r) { r.reportInterval = 3; }, rate, {}, {"10800:81"}},
        {"sensitivity X", [](SettingsRecord& r) { r.sensitivityX = 7; }, {0x0B}, {}, {"10800:0B"}},
        {"sensitivity Y", [](SettingsRecord& r) { r.sensitivityY = 1; }, {0x0B}, {}, {"10800:0B"}},
        {"stage 1 DPI", [](SettingsRecord& r) { r.dpiStandard[0] = 40; }, stages, {}, {"10800:87"}},
        {"stage 6 DPI", [](SettingsRecord& r) { r.dpiStandard[5] = 90; }, stages, {}, {"10800:87"}},
        {"fine row only", [](SettingsRecord& r) { r.dpiFine[0] = 77; }, {}, {}, {}},
        {"stage colour",
         [](SettingsRecord& r) { r.dpiColor[3][1] = 0x5A; },
         {0x0A},
         {},
         {"10800:0A"}},
        {"enabled stages",
         [](SettingsRecord& r) { r.dpiEnabled[4] = 0; },
         stages,
         {},
         {"10800:87"}},
        {"button", [](SettingsRecord& r) { r.buttonType[1] = 3; }, {0x03}, {}, {"10800:03"}},
        {"macro byte",
         [](SettingsRecord& r) { r.macroSlot[5][100] ^= 0xA5; },
         {0x05},
         {},
         {"10800:05/5"}},
        {"lighting effect",
         [](SettingsRecord& r) { r.lightEffect = 3; },
         lighting,
         {},
         {"10800:8C"}},
        {"lighting level",
         [](SettingsRecord& r) { r.lightParam[1] = 5; },
         lighting,
         {},
         {"10800:8C"}},
        {"lighting colour",
         [](SettingsRecord& r) { r.lightColor[5][2] = 0x99; },
         lighting,
         {},
         {"10800:8C"}},
        {"pad effect", [](SettingsRecord& r) { r.padEffect = 3; }, {}, pad, {"pad"}},
        {"pad level", [](SettingsRecord& r) { r.padParam[1] = 3; }, {}, pad, {"pad"}},
        {"pad colour", [](SettingsRecord& r) { r.padColor[0][0] = 0x21; }, {}, pad, {"pad"}},
        {"pad colour choice", [](SettingsRecord& r) { r.padColorIndex = 2; }, {}, pad, {"pad"}},
        {"nothing", [](SettingsRecord&) {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsRecord base = CustomRecord();
        FullApply(base);
        SettingsRecord changed = base;
        c.change(changed);
        std::vector<UploadProgress> progress;
        const Wire delta = Apply(changed, &progress);
        EXPECT_TRUE(result.Ok());
        EXPECT_EQ(CommandsTo(delta, "10800"), c.mouse);
        EXPECT_EQ(CommandsTo(delta, "pad"), c.padCodes);
        if (c.steps.empty()) {
            EXPECT_EQ(result.transfers, 0);
            EXPECT_TRUE(progress.empty());
        } else {
            EXPECT_EQ(progress.back().step, progress.back().total);
        }
        const auto mouseAfterDelta = sim.Memory(SimDevice::Mouse10800);
        const auto padAfterDelta = sim.PadState();

        const Wire full = FullApply(changed);
        EXPECT_EQ(Transfers(delta), StepsOf(full, c.steps));
        EXPECT_EQ(Held(mouseAfterDelta), Held(sim.Memory(SimDevice::Mouse10800)));
        EXPECT_EQ(padAfterDelta.colors, sim.PadState().colors);
        EXPECT_EQ(padAfterDelta.lighting, sim.PadState().lighting);
    }
}

// A change in the first 62 bytes of a slot is carried by the write of the slot before it too.
TEST_F(DeltaApplyTest, AChangedMacroSendsTheWritesThatCarryIt)
{
    struct Case {
        const char* name;
        std::size_t slot;
        std::size_t byte;
        std::set<int> sent;
    };
    const Case cases[] = {
        {"slot 5 head", 5, 10, {4, 5}},  {"slot 5 byte 61", 5, 61, {4, 5}},
        {"slot 5 byte 62", 5, 62, {5}},  {"slot 5 tail", 5, 129, {5}},
        {"slot 0 head", 0, 0, {0}},      {"slot 11 head", 11, 3, {10, 11}},
        {"slot 11 tail", 11, 129, {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord r = CustomRecord();
        FullApply(r);
        r.macroSlot[c.slot][c.byte] ^= 0xA5;
        const std::vector<int> slots = MacroSlotsSent(Apply(r), "10800");
        EXPECT_EQ(std::set<int>(slots.begin(), slots.end()), c.sent);
        EXPECT_TRUE(std::is_sorted(slots.begin(), slots.end()));
    }
}

// Two profiles that differ in DPI, lighting and one button: a switch sends those three steps,
// in the whole Apply's order, with the whole Apply's waits between them.
TEST_F(DeltaApplyTest, SwitchingBetweenTwoProfilesSendsTheirDifference)
{
    const SettingsRecord a = CustomRecord();
    SettingsRecord b = a;
    b.dpiStandard[2] = 100;
    b.lightEffect = 4;
    b.buttonType[0] = 2;
    FullApply(a);
    const Wire toB = Apply(b);
    EXPECT_EQ(CommandsTo(toB, "10800"), (Codes{0x87, 0x08, 0x07, 0x03, 0x8C, 0x0C, 0x06}));
    EXPECT_EQ(Transfers(toB), StepsOf(FullApply(b), {"10800:87", "10800:03", "10800:8C"}));
    ASSERT_FALSE(toB.empty());
    // 0x87 + 0x08 + 0x07: 200 ms; 0x03 with its block: 150 ms; lighting: 400 ms, less the last
    // wait, which the log does not show.
    EXPECT_EQ(toB.back().t - toB.front().t, 200 + 150 + 400 - 50);
    EXPECT_EQ(CommandsTo(Apply(a), "10800"), CommandsTo(toB, "10800"));
}

// The 3360 takes the 10800's DPI row while both are connected: its DPI step compares that
// row, not its own.
TEST_F(DeltaApplyTest, TheDpiStepComparesTheRowInUse)
{
    Plug(SimDevice::Mouse3360);
    ConnectAll();
    SettingsRecord r = CustomRecord();
    FullApply(r);
    r.dpiFine[1] = 55;  // not in use while the 10800 is connected
    Wire log = Apply(r);
    EXPECT_TRUE(CommandsTo(log, "3360").empty());
    EXPECT_TRUE(CommandsTo(log, "10800").empty());

    r.dpiStandard[1] = 66;
    log = Apply(r);
    EXPECT_EQ(CommandsTo(log, "10800"), (Codes{0x87, 0x08, 0x07}));
    EXPECT_EQ(CommandsTo(log, "3360"), (Codes{0x87, 0x08, 0x07}));
    EXPECT_EQ(sim.Memory(SimDevice::Mouse3360).stageCodes[1], 66 - 1);
}

TEST_F(DeltaApplyTest, AReplugOfADeviceGetsEverythingAgain)
{
    const SettingsRecord r = CustomRecord();
    FullApply(r);
    ASSERT_TRUE(Apply(r).empty());

    sim.Unplug(SimDevice::Mouse10800);
    link.FindMice();
    sim.Plug(SimDevice::Mouse10800);
    link.FindMice();
    Wire log = Apply(r);
    EXPECT_EQ(MacroSlotsSent(log, "10800").size(), kMacroSlotCount);
    EXPECT_TRUE(CommandsTo(log, "pad").empty());

    // The pad has its own connections.
    sim.Unplug(SimDevice::Pad);
    link.SetPadConnected(link.FindPad());
    sim.Plug(SimDevice::Pad);
    link.SetPadConnected(link.FindPad());
    log = Apply(r);
    EXPECT_TRUE(CommandsTo(log, "10800").empty());
    EXPECT_EQ(CommandsTo(log, "pad"), (Codes{0x09, 0x0A, 0x0B, 0x08}));
    EXPECT_TRUE(Apply(r).empty());
}

// Fails one chosen transfer (counted over feature reports and output reports), passes
// everything else on.
class FailingDevice final : public HidDevice {
public:
    FailingDevice(std::shared_ptr<HidDevice> inner, int failAt) : inner_(inner), failAt_(failAt) {}
    bool SetFeatureReport(const uint8_t* d, std::size_t n) override
    {
        return ++count_ != failAt_ && inner_->SetFeatureReport(d, n);
    }
    int GetFeatureReport(uint8_t* d, std::size_t n) override
    {
        return inner_->GetFeatureReport(d, n);
    }
    bool WriteOutputReport(const uint8_t* d, std::size_t n) override
    {
        return ++count_ != failAt_ && inner_->WriteOutputReport(d, n);
    }
    HidReadResult ReadInputReport(uint8_t* d, std::size_t n, int timeoutMs) override
    {
        return inner_->ReadInputReport(d, n, timeoutMs);
    }
    void DropPendingInput() override { inner_->DropPendingInput(); }
    void CancelRead() override { inner_->CancelRead(); }

private:
    std::shared_ptr<HidDevice> inner_;
    int failAt_;
    int count_ = 0;
};

TEST_F(DeltaApplyTest, AFailedTransferForgetsThatDeviceOnly)
{
    SettingsRecord r = CustomRecord();
    FullApply(r);
    r.sensitivityX = 2;
    r.padEffect = 1;
    UploadTargets targets = link.Targets();
    targets.command10800 = std::make_shared<FailingDevice>(targets.command10800, 1);
    Apply(r, nullptr, &targets);
    EXPECT_FALSE(result.Ok());
    Wire log = Apply(r);
    EXPECT_EQ(MacroSlotsSent(log, "10800").size(), kMacroSlotCount);
    EXPECT_TRUE(CommandsTo(log, "pad").empty());
    EXPECT_TRUE(Apply(r).empty());

    r.padEffect = 2;
    targets = link.Targets();
    targets.pad = std::make_shared<FailingDevice>(targets.pad, 2);
    Apply(r, nullptr, &targets);
    EXPECT_FALSE(result.Ok());
    log = Apply(r);
    EXPECT_TRUE(CommandsTo(log, "10800").empty());
    EXPECT_EQ(CommandsTo(log, "pad"), (Codes{0x09, 0x0A, 0x0B, 0x08}));
}

// The mouse leaves in the middle of a delta Apply: the rest of its steps fail quietly, the pad
// is still written, and the mouse gets everything when it is back.
TEST_F(DeltaApplyTest, AnUnplugDuringADeltaApplyForgetsThatDevice)
{
    SettingsRecord r = CustomRecord();
    FullApply(r);
    r.dpiStandard[0] = 33;
    r.lightEffect = 9;
    r.padParam[1] = 2;
    std::vector<UploadProgress> progress;
    uploader.ApplySettings(
        link.Targets(), r,
        [&](const UploadProgress& p) {
            progress.push_back(p);
            if (p.name == "Lighting colour")
                sim.Unplug(SimDevice::Mouse10800);
        },
        &memory);
    // DPI stages, lighting colour and effect, the pad's two: all run, the mouse's last fail.
    ASSERT_EQ(progress.size(), 5u);
    EXPECT_EQ(progress.back().total, 5);
    EXPECT_FALSE(memory.Knows(UploadDevice::Mouse10800));
    EXPECT_TRUE(memory.Knows(UploadDevice::Pad));
    EXPECT_EQ(sim.PadState().lighting, PadLightingParams(r));

    sim.Plug(SimDevice::Mouse10800);
    link.FindMice();
    const Wire again = Apply(r);
    EXPECT_EQ(MacroSlotsSent(again, "10800").size(), kMacroSlotCount);
    EXPECT_TRUE(CommandsTo(again, "pad").empty());
}

// A forget that comes while an upload runs (another program wrote to the mouse meanwhile)
// is not undone by that upload's end.
TEST_F(DeltaApplyTest, AForgetDuringAnUploadHolds)
{
    const SettingsRecord r = CustomRecord();
    uploader.ApplySettings(
        link.Targets(), r,
        [this](const UploadProgress& p) {
            if (p.name == "Lighting colour")
                memory.ForgetAll();
        },
        &memory);
    const Wire log = Apply(r);
    EXPECT_EQ(MacroSlotsSent(log, "10800").size(), kMacroSlotCount);
    EXPECT_EQ(CommandsTo(log, "pad").size(), 4u);
}

// A whole Apply is the same with the memory (when it knows nothing) as without.
TEST_F(DeltaApplyTest, AFirstApplyIsTheWholeApply)
{
    const SettingsRecord r = CustomRecord();
    std::vector<UploadProgress> steps;
    const Wire with = Apply(r, &steps);
    EXPECT_EQ(steps.size(), static_cast<std::size_t>(kMouseUploadSteps + kPadUploadSteps));
    const std::size_t before = ReadText(logPath).size();
    uploader.ApplySettings(link.Targets(), r);
    std::vector<std::string> errors;
    const Wire without = wire::Parse(ReadText(logPath).substr(before), errors);
    EXPECT_EQ(Transfers(with), Transfers(without));
    ASSERT_FALSE(without.empty());
    EXPECT_EQ(without.back().t - without.front().t, with.back().t - with.front().t);
}

TEST_F(DeltaApplyTest, PlannedStepsCountWhatWouldRun)
{
    SettingsRecord r = CustomRecord();
    EXPECT_EQ(Uploader::PlannedSteps(link.Targets(), r, &memory),
              kMouseUploadSteps + kPadUploadSteps);
    Apply(r);
    EXPECT_EQ(Uploader::PlannedSteps(link.Targets(), r, &memory), 0);
    r.lightEffect = 0;
    EXPECT_EQ(Uploader::PlannedSteps(link.Targets(), r, &memory), 2);
    EXPECT_EQ(Uploader::PlannedSteps(link.Targets(), r, nullptr),
              kMouseUploadSteps + kPadUploadSteps);
}

}  // namespace
}  // namespace brevak::test
