// Writes a settings record to the mouse variants and the pad in the device's documented order.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/DeviceMemory.h"
#include "device/Protocol.h"
#include "platform/Clock.h"
#include "profile/SettingsRecord.h"

namespace brevak {

struct UploadProgress {
    int step = 0;   // 1-based
    int total = 0;  // steps of the whole operation
    std::string name;
};
// Called on the uploading thread before each step.
using UploadProgressFn = std::function<void(const UploadProgress&)>;

// Transfers attempted and failed; an unplugged device fails its remaining transfers quietly.
struct UploadResult {
    int transfers = 0;
    int failedTransfers = 0;
    bool Ok() const { return failedTransfers == 0; }
};

// Progress steps of one variant's upload and of the pad. The lighting and the pad each count
// two (colour, effect), though the device memory sends or leaves each as one.
inline constexpr int kMouseSettingsSteps = 7;  // every step but the macro slots
inline constexpr int kMouseUploadSteps = kMouseSettingsSteps + static_cast<int>(kMacroSlotCount);
inline constexpr int kPadUploadSteps = 2;

// Runs uploads over a record snapshot. Borrows the clock and the device image; the caller keeps
// both alive and leaves the image alone until the call returns. May run on a worker thread:
// it touches nothing but its arguments, the image and its own lighting block copy.
class Uploader {
public:
    Uploader(Clock& clock, DeviceImage& image);

    // Writes the whole record to one variant's command collection. `use10800Codes` picks the
    // standard DPI row (the 10800 variant is connected), else the fine row.
    UploadResult UploadSettings(HidDevice* command, const ReportLengths& lengths,
                                const SettingsRecord& snapshot, bool use10800Codes,
                                const UploadProgressFn& progress = {});
    // The device part of Apply: every connected variant (10800 first), then the pad. Saving the
    // profile and labels, committing the applied copy and the pointer settings stay with the
    // caller, and run even when this found no device. With `memory`, a step (UploadSteps.h)
    // whose content the device took earlier in the same connection is left out with its read;
    // the steps that run keep their order, waits and bytes, and the progress counts only them.
    // A device whose every transfer succeeded is remembered with what it now holds, one with a
    // failed transfer is forgotten. Without `memory`, every step goes.
    UploadResult ApplySettings(const UploadTargets& targets, const SettingsRecord& snapshot,
                               const UploadProgressFn& progress = {},
                               DeviceMemory* memory = nullptr);
    // The progress steps the same call would run now (0: nothing to send).
    static int PlannedSteps(const UploadTargets& targets, const SettingsRecord& snapshot,
                            const DeviceMemory* memory);
    // The pad's colours and lighting report.
    UploadResult UploadPad(HidDevice* pad, uint16_t featureLength, const SettingsRecord& snapshot,
                           const UploadProgressFn& progress = {});

    static int StepCount(const UploadTargets& targets);
    const std::array<uint8_t, kLightingCopySize>& LightingCopy() const { return lightingCopy_; }

private:
    // Sends the steps in `send` only; `contents` are the record's (MouseStepContents).
    void MouseSteps(MouseChannel& channel, const SettingsRecord& r, bool use10800Codes,
                    const StepContents& contents, const StepSet& send,
                    const std::function<void(const char*)>& step);
    void PadSteps(HidDevice* pad, uint16_t featureLength, const SettingsRecord& r,
                  TransferTally& tally, const std::function<void(const char*)>& step);

    Clock& clock_;
    DeviceImage& image_;
    std::array<uint8_t, kLightingCopySize> lightingCopy_{};
};

// The profile side of a factory reset, implemented by the owner of the profile store.
class FactoryResetSteps {
public:
    virtual ~FactoryResetSteps() = default;
    virtual void SetUseBaseFiles(bool on) = 0;
    // Load current profile into the working copy (from the base files while the flag is set).
    virtual void LoadCurrentProfile() = 0;
    virtual void ApplyFactoryDefaults() = 0;
    virtual void ReadProfileTexts() = 0;
};

// Factory reset, first half: remembers profileIndex and the macro area of `working`, sets the
// base-files flag, loads the base profile, applies the defaults, reads the texts, and puts the
// remembered bytes back. The caller then runs Apply (upload, saves, commit, pointer settings)
// and calls FinishFactoryReset.
void BeginFactoryReset(SettingsRecord& working, FactoryResetSteps& steps);
void FinishFactoryReset(FactoryResetSteps& steps);
// The whole reset for a caller that applies synchronously.
void ResetToFactory(SettingsRecord& working, FactoryResetSteps& steps,
                    const std::function<void()>& applySettings);

}  // namespace brevak
