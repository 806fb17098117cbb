// The process-wide profile state: working and applied copies, device image, profile flags.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "profile/SettingsRecord.h"

namespace brevak {

// Owned by the main window (or the CLI) and lent to whoever edits the profile. All records
// start zeroed. Only the owning thread may touch it.
class SettingsStore {
public:
    SettingsStore();

    // The record every panel edits in place. Whoever writes through it calls
    // NotifyWorkingChanged() when done.
    SettingsRecord& Working() { return working_; }
    const SettingsRecord& Working() const { return working_; }
    // What was last applied to the mouse; Discard edits returns to it.
    SettingsRecord& Applied() { return applied_; }
    const SettingsRecord& Applied() const { return applied_; }
    // The upload's staging buffer.
    DeviceImage& Image() { return image_; }
    const DeviceImage& Image() const { return image_; }

    // Factory defaults over the working copy (see ApplyFactoryDefaults).
    void ApplyFactoryDefaults();
    // Working copy -> applied copy.
    void CommitAppliedCopy();
    // Applied copy -> working copy.
    void DiscardEdits();
    // Zeroes the device image and copies its first byte into the working copy's profileIndex.
    void ClearDeviceImage();

    // The one place every edit of the working copy (or of the labels the window keeps with it)
    // is told: the window's unapplied state and its listeners follow from it, nothing polls.
    // Called after the write, on the owning thread; may be called for a write that stored the
    // value already there. Without a listener it does nothing (the CLI has none).
    void NotifyWorkingChanged()
    {
        if (workingChanged_)
            workingChanged_();
    }
    // The one listener of NotifyWorkingChanged (the main window); empty to stop listening.
    void SetWorkingChangedListener(std::function<void()> listener)
    {
        workingChanged_ = std::move(listener);
    }

    // Index 0..5 of the profile whose numbered files are in use.
    uint8_t CurrentProfile() const { return currentProfile_; }
    void SetCurrentProfile(uint8_t index) { currentProfile_ = index; }
    // The profile last switched to or initialised; -1 until start-up has resolved one.
    int32_t LastSwitchedProfile() const { return lastSwitched_; }
    void SetLastSwitchedProfile(int32_t index) { lastSwitched_ = index; }
    // While set, loading reads the base files "config.bin" and "str.ini".
    bool UseBaseFiles() const { return useBaseFiles_; }
    void SetUseBaseFiles(bool on) { useBaseFiles_ = on; }

private:
    SettingsRecord working_{};
    SettingsRecord applied_{};
    DeviceImage image_{};
    uint8_t currentProfile_ = 0;
    int32_t lastSwitched_ = -1;
    bool useBaseFiles_ = false;
    std::function<void()> workingChanged_;
};

}  // namespace brevak
