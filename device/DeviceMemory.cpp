/*
 * Compares the step contents of a new upload with those last remembered for the device, and marks
 * the differing steps for sending. An upload calls PlanFor first and passes the same plan to
 * Remember once it has succeeded; the epoch in the plan exposes a Forget in between.
 */
#include "device/DeviceMemory.h"

namespace brevak {

StepSet AllSteps(UploadDevice device)
{
    StepSet all;
    const std::size_t count = device == UploadDevice::Pad ? kPadStepCount : kMouseStepCount;
    for (std::size_t i = 0; i < count; ++i) all.set(i);
    return all;
}

DeviceMemory::Plan DeviceMemory::PlanFor(UploadDevice device, uint64_t connection,
                                         const StepContents& contents) const
{
    std::lock_guard lock(mutex_);
    const Held& held = held_[static_cast<int>(device)];
    Plan plan;
    plan.connection = connection;
    plan.epoch = held.epoch;
    // A different number of steps counts as unknown, which also keeps the index into held.contents
    // in range below.
    const bool known = held.connection == connection && held.contents.size() == contents.size();
    for (std::size_t i = 0; i < contents.size(); ++i)
        plan.send[i] = !known || held.contents[i] != contents[i];
    return plan;
}

void DeviceMemory::Remember(UploadDevice device, const Plan& plan, const StepContents& contents)
{
    std::lock_guard lock(mutex_);
    Held& held = held_[static_cast<int>(device)];
    // A plan made at epoch 4 is dropped if Forget has raised the epoch to 5 meanwhile; storing it
    // would make later uploads skip steps.
    if (held.epoch != plan.epoch)
        return;
    held.connection = plan.connection;
    held.contents = contents;
}

void DeviceMemory::Forget(UploadDevice device)
{
    std::lock_guard lock(mutex_);
    Held& held = held_[static_cast<int>(device)];
    held.connection.reset();
    held.contents.clear();
    ++held.epoch;
}

void DeviceMemory::ForgetAll()
{
    // Forget takes the mutex itself, so it must not be held here; the devices are forgotten one
    // after another, not in one step.
    for (UploadDevice d : {UploadDevice::Mouse10800, UploadDevice::Mouse3360, UploadDevice::Pad})
        Forget(d);
}

bool DeviceMemory::Knows(UploadDevice device) const
{
    std::lock_guard lock(mutex_);
    return held_[static_cast<int>(device)].connection.has_value();
}

}  // namespace brevak
