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
    return (t.command10800 ? kMouseUploadSteps : 0) + (t.command3360 ? kMouseUploadSteps : 0) +
           (t.pad ? kPadUploadSteps : 0);
}

void Uploader::MouseSteps(MouseChannel& channel, const SettingsRecord& r, bool use10800Codes,
                          const MacroWrites& writes, const MacroSlotSet& macroSlots,
                          const std::function<void(const char*)>& step)
{
    step("Polling rate");
    std::fill_n(image_.begin() + kImageClearedArea, kImageClearedSize, 0);
    Packet p = QueryPacket(kCmdReadPollingRate);
    channel.SendCommand(p, true);
    image_[4] = p[1];
    image_[6] = p[2];
    image_[7] = p[3];
    image_[8] = p[4];
    Trace("ReportRate:%02x\n", p[1]);
    image_[4] = r.reportInterval;
    p = PollingRatePacket(r, {image_[6], image_[7], image_[8]});
    channel.SendCommand(p, false);

    step("Sensitivity");
    p = SensitivityPacket(r);
    channel.SendCommand(p, false);
    clock_.SleepMs(kFeatureWaitMs);  // the mouse needs longer to take the sensitivity

    step("DPI colours");
    std::array<uint8_t, kBlockSize> colors = StageColorBlock(r);
    p = BlockPacket(kCmdWriteStageColors, 1);
    channel.TransferBlocks(p, colors.data(), colors.size(), BlockDirection::Write);

    step("DPI stages");
    p = QueryPacket(kCmdReadStage);
    channel.SendCommand(p, true);
    image_[kImageCurrentStage] = p[1];
    Trace("nCurDPI:%02x\n", p[1]);
    p = Stages5to7Packet(r, use10800Codes);
    channel.SendCommand(p, false);
    p = Stages1to4Packet(r, use10800Codes, image_[kImageCurrentStage]);
    channel.SendCommand(p, false);

    step("Buttons");
    BuildButtonBlock(r, image_.data() + kImageButtonTable);
    p = BlockPacket(kCmdWriteButtons, 1);
    channel.TransferBlocks(p, image_.data() + kImageButtonTable, kBlockSize, BlockDirection::Write);

    std::memcpy(image_.data() + kImageMacroArea, r.macroSlot, sizeof r.macroSlot);
    for (std::size_t slot = 0; slot < kMacroSlotCount; ++slot) {
        if (!macroSlots[slot])
            continue;
        const std::string name = "Macro " + std::to_string(slot + 1);
        step(name.c_str());
        std::array<uint8_t, kMacroWriteSize> data = writes[slot];
        p = BlockPacket(kCmdWriteMacro, 3, static_cast<uint8_t>(slot));
        channel.TransferBlocks(p, data.data(), data.size(), BlockDirection::Write);
    }

    step("Lighting colour");
    std::array<uint8_t, kBlockSize> lighting{};
    p = BlockPacket(kCmdReadLightBlock, 1);
    channel.TransferBlocks(p, lighting.data(), lighting.size(), BlockDirection::Read);
    std::copy_n(lighting.begin(), kLightingCopySize, lightingCopy_.begin());
    const std::array<uint8_t, 3> color = SelectedLightColor(r);
    std::copy(color.begin(), color.end(), lightingCopy_.begin());
    // The block goes back with the bytes after the copy as the mouse sent them.
    std::copy(lightingCopy_.begin(), lightingCopy_.end(), lighting.begin());
    p = BlockPacket(kCmdWriteLightBlock, 1);
    channel.TransferBlocks(p, lighting.data(), lighting.size(), BlockDirection::Write);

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

UploadResult Uploader::ApplySettings(const UploadTargets& targets, const SettingsRecord& r,
                                     const UploadProgressFn& progress, MacroSendMemory* memory)
{
    struct MouseTarget {
        HidDevice* command;
        MouseVariant variant;
        MacroSendMemory::Plan plan;
    };
    const MacroWrites writes = MacroWritesOf(r);
    std::vector<MouseTarget> mice;
    int total = targets.pad ? kPadUploadSteps : 0;
    for (MouseVariant v : {MouseVariant::Mouse10800, MouseVariant::Mouse3360}) {
        const bool is10800 = v == MouseVariant::Mouse10800;
        HidDevice* command = (is10800 ? targets.command10800 : targets.command3360).get();
        if (!command)
            continue;
        MacroSendMemory::Plan plan;
        plan.send.set();
        if (memory)
            plan = memory->PlanFor(v, is10800 ? targets.connection10800 : targets.connection3360,
                                   writes);
        total += kMouseSettingsSteps + static_cast<int>(plan.send.count());
        mice.push_back({command, v, plan});
    }

    int done = 0;
    auto step = [&](const char* name) {
        if (progress)
            progress(UploadProgress{++done, total, name});
    };
    TransferTally tally;
    for (const MouseTarget& mouse : mice) {
        const int failedBefore = tally.failed;
        MouseChannel channel(mouse.command, targets.commandLengths, clock_, tally);
        MouseSteps(channel, r, targets.use10800Codes, writes, mouse.plan.send, step);
        if (!memory)
            continue;
        // After a failure nobody knows which of the writes the mouse kept.
        if (tally.failed == failedBefore)
            memory->Remember(mouse.variant, mouse.plan, writes);
        else
            memory->Forget(mouse.variant);
    }
    if (targets.pad)
        PadSteps(targets.pad.get(), targets.padFeatureLength, r, tally, step);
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
    MouseSteps(channel, snapshot, use10800Codes, MacroWritesOf(snapshot), MacroSlotSet().set(),
               step);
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

void ResetToFactory(SettingsRecord& working, FactoryResetSteps& steps,
                    const std::function<void()>& applySettings)
{
    BeginFactoryReset(working, steps);
    if (applySettings)
        applySettings();
    FinishFactoryReset(steps);
}

}  // namespace brevak
