// Apply with the connection's memory of macro writes: which 0x05 commands go out, what the
// wire carries and what the mouse ends up holding.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "GoldenCases.h"
#include "SimFixture.h"
#include "WireCheck.h"
#include "device/MacroSendMemory.h"

namespace brevak::test {
namespace {

using Wire = std::vector<wire::Entry>;

// The macro slots a log's 0x05 commands named, per device, in order.
std::vector<int> MacroSlotsSent(const Wire& log, const std::string& dev)
{
    std::vector<int> slots;
    for (const wire::Entry& e : log)
        if (e.dev == dev && e.op == "set_feature" && e.data.size() > 3 && e.data[1] == 0x05)
            slots.push_back(e.data[3]);
    return slots;
}

// The log without times, and without the 0x05 command and blocks of the slots not in `keep`.
std::vector<std::tuple<std::string, std::string, std::vector<uint8_t>>> Transfers(
    const Wire& log, const std::set<int>& keep)
{
    std::vector<std::tuple<std::string, std::string, std::vector<uint8_t>>> out;
    int blocksToDrop = 0;
    for (const wire::Entry& e : log) {
        if (e.op == "set_feature" && e.data.size() > 3 && e.data[1] == 0x05 &&
            !keep.count(e.data[3])) {
            blocksToDrop = 3;
            continue;
        }
        if (blocksToDrop > 0 && e.op == "output") {
            --blocksToDrop;
            continue;
        }
        out.emplace_back(e.dev, e.op, e.data);
    }
    return out;
}

std::set<int> AllSlots()
{
    std::set<int> all;
    for (int s = 0; s < static_cast<int>(kMacroSlotCount); ++s) all.insert(s);
    return all;
}

class MacroSkipTest : public SimFixture {
protected:
    void SetUp() override
    {
        PrepareMemory(sim);
        sim.SetWireLog(logPath.string());
        Plug(SimDevice::Mouse10800);
        ConnectAll();
    }

    // One Apply with the memory; the wire log of just this Apply.
    Wire Apply(const SettingsRecord& r, std::vector<UploadProgress>* steps = nullptr)
    {
        const std::size_t before = ReadText(logPath).size();
        result = uploader.ApplySettings(
            link.Targets(), r,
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

    TempDir dir;
    std::filesystem::path logPath = dir.Path() / "wire.log";
    MacroSendMemory memory;
    UploadResult result;
};

TEST_F(MacroSkipTest, ASecondApplyWithTheSameMacrosSendsNoMacroCommand)
{
    SettingsRecord r = CustomRecord();
    const Wire first = Apply(r);
    EXPECT_EQ(MacroSlotsSent(first, "10800").size(), kMacroSlotCount);

    r.dpiStandard[0] = 40;
    std::vector<UploadProgress> steps;
    const Wire second = Apply(r, &steps);
    EXPECT_TRUE(result.Ok());
    EXPECT_TRUE(MacroSlotsSent(second, "10800").empty());
    // The progress counts only what ran.
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(kMouseSettingsSteps));
    EXPECT_EQ(steps.back().total, kMouseSettingsSteps);
    EXPECT_EQ(steps.back().step, kMouseSettingsSteps);
    // From the first transfer to the last: the waits left are 1.15 s.
    ASSERT_FALSE(second.empty());
    EXPECT_LE(second.back().t - second.front().t, 1200);
    EXPECT_EQ(sim.Memory(SimDevice::Mouse10800).stageCodes[0], 40 - 1);  // it takes codes - 1

    // Every other step as in a whole Apply of the same record, in order and byte for byte.
    memory.ForgetAll();
    EXPECT_EQ(Transfers(second, AllSlots()), Transfers(Apply(r), {}));
}

// A change sends exactly the writes whose 192 bytes changed: the slot, and the slot before it
// when the change falls in the first 62 bytes (which that slot's write carries too).
TEST_F(MacroSkipTest, AChangedMacroSendsTheWritesThatCarryIt)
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
        Apply(r);
        r.macroSlot[c.slot][c.byte] ^= 0xA5;
        const Wire partial = Apply(r);
        const std::vector<int> slots = MacroSlotsSent(partial, "10800");
        EXPECT_EQ(std::set<int>(slots.begin(), slots.end()), c.sent);
        EXPECT_TRUE(std::is_sorted(slots.begin(), slots.end()));
        const MouseMemory afterPartial = sim.Memory(SimDevice::Mouse10800);

        // The same record sent whole by a fresh connection: the partial Apply is that Apply
        // without the skipped slots, and leaves the mouse holding the same.
        memory.ForgetAll();
        const Wire full = Apply(r);
        EXPECT_EQ(Transfers(partial, AllSlots()), Transfers(full, c.sent));
        EXPECT_EQ(afterPartial.macroWrites, sim.Memory(SimDevice::Mouse10800).macroWrites);
    }
}

TEST_F(MacroSkipTest, AReplugOrAnotherConnectionGetsEverything)
{
    const SettingsRecord r = CustomRecord();
    Apply(r);
    sim.Unplug(SimDevice::Mouse10800);
    link.FindMice();
    sim.Plug(SimDevice::Mouse10800);
    link.FindMice();
    EXPECT_EQ(MacroSlotsSent(Apply(r), "10800").size(), kMacroSlotCount);
    EXPECT_TRUE(MacroSlotsSent(Apply(r), "10800").empty());
}

// Fails one chosen output report, passes everything else to the virtual mouse.
class FailingOutput final : public HidDevice {
public:
    FailingOutput(std::shared_ptr<HidDevice> inner, int failAt) : inner_(inner), failAt_(failAt) {}
    bool SetFeatureReport(const uint8_t* d, std::size_t n) override
    {
        return inner_->SetFeatureReport(d, n);
    }
    int GetFeatureReport(uint8_t* d, std::size_t n) override
    {
        return inner_->GetFeatureReport(d, n);
    }
    bool WriteOutputReport(const uint8_t* d, std::size_t n) override
    {
        return ++outputs_ != failAt_ && inner_->WriteOutputReport(d, n);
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
    int outputs_ = 0;
};

TEST_F(MacroSkipTest, AFailedTransferForgetsTheVariant)
{
    SettingsRecord r = CustomRecord();
    Apply(r);
    r.macroSlot[7][100] ^= 1;
    // The partial Apply's outputs: colours, buttons, slot 7's three blocks, lighting.
    UploadTargets targets = link.Targets();
    targets.command10800 = std::make_shared<FailingOutput>(targets.command10800, 4);
    EXPECT_FALSE(uploader.ApplySettings(targets, r, {}, &memory).Ok());
    EXPECT_EQ(MacroSlotsSent(Apply(r), "10800").size(), kMacroSlotCount);
    EXPECT_TRUE(MacroSlotsSent(Apply(r), "10800").empty());
}

TEST_F(MacroSkipTest, EachVariantHasItsOwnMemory)
{
    Plug(SimDevice::Mouse3360);
    ConnectAll();
    const SettingsRecord r = CustomRecord();
    Wire log = Apply(r);
    EXPECT_EQ(MacroSlotsSent(log, "10800").size(), kMacroSlotCount);
    EXPECT_EQ(MacroSlotsSent(log, "3360").size(), kMacroSlotCount);
    memory.Forget(MouseVariant::Mouse3360);
    log = Apply(r);
    EXPECT_TRUE(MacroSlotsSent(log, "10800").empty());
    EXPECT_EQ(MacroSlotsSent(log, "3360").size(), kMacroSlotCount);
}

// A forget that comes while an upload runs (another program wrote to the mouse meanwhile)
// is not undone by that upload's end.
TEST_F(MacroSkipTest, AForgetDuringAnUploadHolds)
{
    const SettingsRecord r = CustomRecord();
    uploader.ApplySettings(
        link.Targets(), r,
        [this](const UploadProgress& p) {
            if (p.name == "Lighting colour")
                memory.ForgetAll();
        },
        &memory);
    EXPECT_EQ(MacroSlotsSent(Apply(r), "10800").size(), kMacroSlotCount);
}

TEST_F(MacroSkipTest, WithoutMemoryEveryApplyIsWhole)
{
    const SettingsRecord r = CustomRecord();
    for (int i = 0; i < 2; ++i) {
        std::vector<UploadProgress> steps;
        uploader.ApplySettings(link.Targets(), r,
                               [&](const UploadProgress& p) { steps.push_back(p); });
        EXPECT_EQ(steps.size(), static_cast<std::size_t>(kMouseUploadSteps));
    }
    std::vector<std::string> errors;
    EXPECT_EQ(MacroSlotsSent(wire::Parse(ReadText(logPath), errors), "10800").size(),
              2 * kMacroSlotCount);
}

}  // namespace
}  // namespace brevak::test
