/*
 * Copies whole records between the working and applied members by value, so editing one afterwards
 * leaves the other unchanged.
 */
#include "profile/SettingsStore.h"

#include "profile/FactoryDefaults.h"

namespace brevak {

SettingsStore::SettingsStore() = default;

void SettingsStore::ApplyFactoryDefaults()
{
    // Qualified, because the bare name would find this one-argument-less member instead.
    brevak::ApplyFactoryDefaults(working_);
}

void SettingsStore::CommitAppliedCopy()
{
    applied_ = working_;
}

void SettingsStore::DiscardEdits()
{
    working_ = applied_;
}

void SettingsStore::ClearDeviceImage()
{
    image_.fill(0);
    working_.profileIndex = image_[kImageProfileByte];
}

}  // namespace brevak
