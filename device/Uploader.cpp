/*
 * Sends a settings record to the connected mice and the pad as a fixed sequence of steps, each
 * announced to a progress callback just before its transfers. An Apply first plans every device,
 * which fixes the progress total, then runs the plans one after another and tells the device
 * memory how each ended. The whole-device uploads share the same step code but send everything. A
 * running upload writes into the borrowed device image and its own lighting copy, so two uploads
 * must not overlap on one image. The factory reset functions at the end only order the profile
 * work around an Apply.
 */
#include "device/Uploader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "device/ButtonBlock.h"
#include "platform/Trace.h"

namespace brevak {

Uploader::Uploader(Clock& clock, DeviceImage& image) : clock_(clock), image_(image) {}

int Uploader::StepCount(const UploadTargets& t)
{
    // Counts a full upload of each connected device; PlannedSteps is the count that takes the
    // device memory into account.
    return (t.command10800 ? kMouseUploadSteps : 0) + (t.command3360 ? kMouseUploadSteps : 0) +
           (t.pad ? kPadUploadSteps : 0);
}

namespace {

// Progress steps of one device's upload for the memory steps in `send`.
int ProgressSteps(UploadDevice device, const StepSet& send)
{
    if (device == UploadDevice::Pad)
        return send[0] ? kPadUploadSteps : 0;
    // Lighting is one bit in the set but announces two steps, colour and effect. With only polling
    // rate and lighting set, this gives 2 + 1 = 3.
    return static_cast<int>(send.count()) + (send[kStepLighting] ? 1 : 0);
}

uint64_t ConnectionOf(const UploadTargets& t, UploadDevice device)
{
    switch (device) {
        case UploadDevice::Mouse10800:
            return t.connection10800;
        case UploadDevice::Mouse3360:
            return t.connection3360;
        case UploadDevice::Pad:
            return t.connectionPad;
    }
    return 0;
}

HidDevice* HandleOf(const UploadTargets& t, UploadDevice device)
{
    switch (device) {
        case UploadDevice::Mouse10800:
            return t.command10800.get();
        case UploadDevice::Mouse3360:
            return t.command3360.get();
        case UploadDevice::Pad:
            return t.pad.get();
    }
    return nullptr;
}

// One device of an Apply: what it is sent and what it holds afterwards.
struct ApplyTarget {
    UploadDevice device;
    // Borrowed from the shared pointers in UploadTargets, so a plan must not outlive the targets
    // it was made from.
    HidDevice* handle;
    StepContents contents;
    DeviceMemory::Plan plan;
};

// The order of the loop is the order of the upload. Absent devices get no entry, so callers never
// meet a null handle, while a connected device with nothing to send still gets one.
std::vector<ApplyTarget> PlanApply(const UploadTargets& targets, const SettingsRecord& r,
                                   const DeviceMemory* memory)
{
    std::vector<ApplyTarget> planned;
    for (UploadDevice d : {UploadDevice::Mouse10800, UploadDevice::Mouse3360, UploadDevice::Pad}) {
        HidDevice* handle = HandleOf(targets, d);
        if (!handle)
            continue;
        ApplyTarget t{d,
                      handle,
                      d == UploadDevice::Pad ? PadStepContents(r)
                                             : MouseStepContents(r, targets.use10800Codes),
                      {}};
        if (memory)
            t.plan = memory->PlanFor(d, ConnectionOf(targets, d), t.contents);
        else
            t.plan.send = AllSteps(d);
        planned.push_back(std::move(t));
    }
    return planned;
}

}  // namespace

// Runs the steps in `send` in the mouse's order and keeps the device image in line with the record
// even for steps that are left out. Each `step` call must match the count in ProgressSteps, or the
// progress would miss its total.
void Uploader::MouseSteps(MouseChannel& channel, const SettingsRecord& r, bool use10800Codes,
                          const StepContents& contents, const StepSet& send,
                          const std::function<void(const char*)>& step)
{
    std::fill_n(image_.begin() + kImageClearedArea, kImageClearedSize, 0);
    Packet p;
    if (send[kStepPollingRate]) {
        step("Polling rate");
        p = QueryPacket(kCmdReadPollingRate);
        // The answer replaces the packet, so the p[1] to p[4] read below are the mouse's bytes and
        // no longer the query.
        channel.SendCommand(p, true);
        image_[4] = p[1];
        image_[6] = p[2];
        image_[7] = p[3];
        image_[8] = p[4];
        Trace("ReportRate:%02x\n", p[1]);
        // The record's interval replaces the one just read, while the three bytes in image_[6] to
        // image_[8] go back to the mouse as it reported them.
        image_[4] = r.reportInterval;
        p = PollingRatePacket(r, {image_[6], image_[7], image_[8]});
        channel.SendCommand(p, false);
    }

    if (send[kStepSensitivity]) {
        step("Sensitivity");
        p = SensitivityPacket(r);
        channel.SendCommand(p, false);
        // Comes on top of the wait inside SendCommand, so 50 + 50 = 100 ms pass before the next
        // step.
        clock_.SleepMs(kFeatureWaitMs);  // the mouse needs longer to take the sensitivity
    }

    if (send[kStepStageColors]) {
        step("DPI colours");
        std::array<uint8_t, kBlockSize> colors = StageColorBlock(r);
        p = BlockPacket(kCmdWriteStageColors, 1);
        channel.TransferBlocks(p, colors.data(), colors.size(), BlockDirection::Write);
    }

    if (send[kStepStages]) {
        step("DPI stages");
        p = QueryPacket(kCmdReadStage);
        channel.SendCommand(p, true);
        // Has to be read before the 0x07 packet is built, as that packet carries the current stage
        // back to the mouse.
        image_[kImageCurrentStage] = p[1];
        Trace("nCurDPI:%02x\n", p[1]);
        p = Stages5to7Packet(r, use10800Codes);
        channel.SendCommand(p, false);
        p = Stages1to4Packet(r, use10800Codes, image_[kImageCurrentStage]);
        channel.SendCommand(p, false);
    }

    // Built outside the condition so that the image holds the record's buttons even when the step
    // is not sent.
    BuildButtonBlock(r, image_.data() + kImageButtonTable);
    if (send[kStepButtons]) {
        step("Buttons");
        p = BlockPacket(kCmdWriteButtons, 1);
        channel.TransferBlocks(p, image_.data() + kImageButtonTable, kBlockSize,
                               BlockDirection::Write);
    }

    std::memcpy(image_.data() + kImageMacroArea, r.macroSlot, sizeof r.macroSlot);
    for (std::size_t slot = 0; slot < kMacroSlotCount; ++slot) {
        if (!send[kStepFirstMacro + slot])
            continue;
        const std::string name = "Macro " + std::to_string(slot + 1);
        step(name.c_str());
        // A copy, because TransferBlocks takes a mutable pointer and `contents` is const and is
        // later handed to the device memory.
        StepContent data = contents[kStepFirstMacro + slot];
        // The 3 announces the block count, while TransferBlocks works out its own from the data
        // size. The two must agree, which holds for 129 to 192 bytes.
        p = BlockPacket(kCmdWriteMacro, 3, static_cast<uint8_t>(slot));
        channel.TransferBlocks(p, data.data(), data.size(), BlockDirection::Write);
    }

    if (!send[kStepLighting])
        return;
    step("Lighting colour");
    // Zeroed first, since a block that fails to arrive leaves the buffer unchanged.
    std::array<uint8_t, kBlockSize> lighting{};
    p = BlockPacket(kCmdReadLightBlock, 1);
    channel.TransferBlocks(p, lighting.data(), lighting.size(), BlockDirection::Read);
    std::copy_n(lighting.begin(), kLightingCopySize, lightingCopy_.begin());
    // Only the first three bytes of the copy change; the rest of it stays as the mouse sent it.
    const std::array<uint8_t, 3> color = SelectedLightColor(r);
    std::copy(color.begin(), color.end(), lightingCopy_.begin());
    // The block goes back with the bytes after the copy as the mouse sent them.
    std::copy(lightingCopy_.begin(), lightingCopy_.end(), lighting.begin());
    p = BlockPacket(kCmdWriteLightBlock, 1);
    channel.TransferBlocks(p, lighting.data(), lighting.size(), BlockDirection::Write);

    // A second announcement under the same step bit; ProgressSteps adds one for it.
    step("Lighting effect");
    p = LightingPacket(r);
    channel.SendCommand(p, false);
}

void Uploader::PadSteps(HidDevice* pad, uint16_t featureLength, const SettingsRecord& r,
                        TransferTally& tally, const std::function<void(const char*)>& step)
{
    step("Pad colours");
    static constexpr uint8_t kColorCodes[] = {kPadColors12, kPadColors34, kPadColors56};
    for (int pair = 0; pair < 3; ++pair)
        SendPadReport(pad, featureLength, kColorCodes[pair], PadColorParams(r, pair), clock_,
                      tally);
    step("Pad lighting");
    SendPadReport(pad, featureLength, kPadLighting, PadLightingParams(r), clock_, tally);
    ReadPadBack(pad, featureLength, tally);
}

// Plans exactly as ApplySettings does, so the number holds as long as targets, record and memory
// stay the same in between.
int Uploader::PlannedSteps(const UploadTargets& targets, const SettingsRecord& snapshot,
                           const DeviceMemory* memory)
{
    int total = 0;
    for (const ApplyTarget& t : PlanApply(targets, snapshot, memory))
        total += ProgressSteps(t.device, t.plan.send);
    return total;
}

UploadResult Uploader::ApplySettings(const UploadTargets& targets, const SettingsRecord& r,
                                     const UploadProgressFn& progress, DeviceMemory* memory)
{
    // Planned for all devices before the first transfer, so that the total is known from the first
    // progress call.
    const std::vector<ApplyTarget> planned = PlanApply(targets, r, memory);
    int total = 0;
    for (const ApplyTarget& t : planned) total += ProgressSteps(t.device, t.plan.send);

    int done = 0;
    auto step = [&](const char* name) {
        if (progress)
            progress(UploadProgress{++done, total, name});
    };
    TransferTally tally;
    for (const ApplyTarget& t : planned) {
        // The tally runs across all devices, so success is judged by its growth. If the first
        // mouse failed twice, the next device starts at 2 and is remembered only if the count is
        // still 2 afterwards.
        const int failedBefore = tally.failed;
        if (t.device == UploadDevice::Pad) {
            if (t.plan.send[0])
                PadSteps(t.handle, targets.padFeatureLength, r, tally, step);
        } else {
            MouseChannel channel(t.handle, targets.commandLengths, clock_, tally);
            // Called even when the plan sends nothing, as it also refreshes the button and macro
            // areas of the image.
            MouseSteps(channel, r, targets.use10800Codes, t.contents, t.plan.send, step);
        }
        if (!memory)
            continue;
        // After a failure nobody knows which of the writes the device kept.
        if (tally.failed == failedBefore)
            memory->Remember(t.device, t.plan, t.contents);
        else
            memory->Forget(t.device);
    }
    return UploadResult{tally.transfers, tally.failed};
}

UploadResult Uploader::UploadSettings(HidDevice* command, const ReportLengths& lengths,
                                      const SettingsRecord& snapshot, bool use10800Codes,
                                      const UploadProgressFn& progress)
{
    int done = 0;
    auto step = [&](const char* name) {
        if (progress)
            progress(UploadProgress{++done, kMouseUploadSteps, name});
    };
    TransferTally tally;
    MouseChannel channel(command, lengths, clock_, tally);
    // The device named here only selects the full set of mouse steps; which DPI row is sent
    // depends on use10800Codes alone.
    MouseSteps(channel, snapshot, use10800Codes, MouseStepContents(snapshot, use10800Codes),
               AllSteps(UploadDevice::Mouse10800), step);
    return UploadResult{tally.transfers, tally.failed};
}

UploadResult Uploader::UploadPad(HidDevice* pad, uint16_t featureLength,
                                 const SettingsRecord& snapshot, const UploadProgressFn& progress)
{
    int done = 0;
    auto step = [&](const char* name) {
        if (progress)
            progress(UploadProgress{++done, kPadUploadSteps, name});
    };
    TransferTally tally;
    PadSteps(pad, featureLength, snapshot, tally, step);
    return UploadResult{tally.transfers, tally.failed};
}

// Leaves the base-files flag set on return, so that the Apply that follows still runs under it.
// The steps are expected to overwrite `working`, which is why the kept bytes are saved before the
// first of them and restored after the last.
void BeginFactoryReset(SettingsRecord& working, FactoryResetSteps& steps)
{
    const uint8_t profileIndex = working.profileIndex;
    uint8_t macros[sizeof working.macroSlot];
    std::memcpy(macros, working.macroSlot, sizeof macros);
    steps.SetUseBaseFiles(true);
    steps.LoadCurrentProfile();
    steps.ApplyFactoryDefaults();
    steps.ReadProfileTexts();
    // A factory reset keeps the macros and the profile the record belongs to.
    working.profileIndex = profileIndex;
    std::memcpy(working.macroSlot, macros, sizeof macros);
}

void FinishFactoryReset(FactoryResetSteps& steps)
{
    steps.SetUseBaseFiles(false);
}

// The flag is cleared only after applySettings has returned; an empty function skips the Apply but
// still clears it.
void ResetToFactory(SettingsRecord& working, FactoryResetSteps& steps,
                    const std::function<void()>& applySettings)
{
    BeginFactoryReset(working, steps);
    if (applySettings)
        applySettings();
    FinishFactoryReset(steps);
}

}  // namespace brevak
