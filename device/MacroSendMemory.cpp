/*
 * Builds a record's macro writes and picks those that differ from what the variant last took on
 * the same connection. Remember stores them after a successful upload, unless a Forget has changed
 * the epoch since the plan was made.
 */
#include "device/MacroSendMemory.h"

#include <algorithm>

namespace brevak {

MacroWrites MacroWritesOf(const SettingsRecord& record)
{
    DeviceImage image{};
    // Only the macro area is filled and the rest stays zero, so the writes depend on nothing but
    // the record's macros. Since writes overlap, a change in the first bytes of slot 5 alters
    // writes 4 and 5.
    std::copy_n(&record.macroSlot[0][0], sizeof record.macroSlot, image.begin() + kImageMacroArea);
    MacroWrites writes;
    for (std::size_t slot = 0; slot < kMacroSlotCount; ++slot)
        writes[slot] = MacroWrite(image, slot);
    return writes;
}

MacroSendMemory::Plan MacroSendMemory::PlanFor(MouseVariant variant, uint64_t connection,
                                               const MacroWrites& writes) const
{
    std::lock_guard lock(mutex_);
    const Held& held = held_[static_cast<int>(variant)];
    Plan plan;
    plan.connection = connection;
    plan.epoch = held.epoch;
    // An empty connection equals no number, so after a Forget every slot is sent, even though the
    // old writes are still stored.
    for (std::size_t slot = 0; slot < kMacroSlotCount; ++slot)
        plan.send[slot] = held.connection != connection || held.writes[slot] != writes[slot];
    return plan;
}

void MacroSendMemory::Remember(MouseVariant variant, const Plan& plan, const MacroWrites& writes)
{
    std::lock_guard lock(mutex_);
    Held& held = held_[static_cast<int>(variant)];
    if (held.epoch != plan.epoch)
        return;
    held.connection = plan.connection;
    held.writes = writes;
}

void MacroSendMemory::Forget(MouseVariant variant)
{
    std::lock_guard lock(mutex_);
    Held& held = held_[static_cast<int>(variant)];
    held.connection.reset();
    ++held.epoch;
}

void MacroSendMemory::ForgetAll()
{
    Forget(MouseVariant::Mouse10800);
    Forget(MouseVariant::Mouse3360);
}

}  // namespace brevak
