/*
 * Turns a settings record into one byte string per upload step, indexed by the header's step
 * constants, so that a record's content can be compared with what a device already holds. The
 * bytes come from the packet builders that the upload itself sends from, and no device is touched
 * here.
 */
#include "device/UploadSteps.h"

#include <algorithm>
#include <array>

#include "device/ButtonBlock.h"
#include "device/DeviceCommands.h"

namespace brevak {
namespace {

template <typename... Parts>
StepContent Join(const Parts&... parts)
{
    StepContent out;
    (out.insert(out.end(), parts.begin(), parts.end()), ...);
    return out;
}

}  // namespace

StepContents MouseStepContents(const SettingsRecord& r, bool use10800Codes)
{
    StepContents steps(kMouseStepCount);
    // The group bytes and the current stage come from the mouse's reads: left as zeros.
    steps[kStepPollingRate] = Join(PollingRatePacket(r, {0, 0, 0}));
    steps[kStepSensitivity] = Join(SensitivityPacket(r));
    steps[kStepStageColors] = Join(StageColorBlock(r));
    steps[kStepStages] =
        Join(Stages5to7Packet(r, use10800Codes), Stages1to4Packet(r, use10800Codes, 0));
    DeviceImage image{};
    BuildButtonBlock(r, image.data() + kImageButtonTable);
    steps[kStepButtons].assign(image.begin() + kImageButtonTable,
                               image.begin() + kImageButtonTable + kBlockSize);
    // MacroWrite takes its slot from a device image, so the whole macro array has to be in place
    // before the loop.
    std::copy_n(&r.macroSlot[0][0], sizeof r.macroSlot, image.begin() + kImageMacroArea);
    for (std::size_t slot = 0; slot < kMacroSlotCount; ++slot)
        steps[kStepFirstMacro + slot] = Join(MacroWrite(image, slot));
    steps[kStepLighting] = Join(SelectedLightColor(r), LightingPacket(r));
    return steps;
}

StepContents PadStepContents(const SettingsRecord& r)
{
    // The initializer list holds a single element: four reports joined into one step, so a change
    // in any of them resends all four.
    return {Join(PadColorParams(r, 0), PadColorParams(r, 1), PadColorParams(r, 2),
                 PadLightingParams(r))};
}

}  // namespace brevak
