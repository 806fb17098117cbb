// What each mouse variant took with the macro command during its present connection, so that an
// Apply can leave out the slots whose bytes the mouse already holds.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <optional>

#include "device/DeviceCommands.h"
#include "device/DeviceIds.h"
#include "profile/SettingsRecord.h"

namespace brevak {

using MacroWrites = std::array<std::array<uint8_t, kMacroWriteSize>, kMacroSlotCount>;
using MacroSlotSet = std::bitset<kMacroSlotCount>;

// The twelve macro writes (a slot and the first 62 bytes of the next) of a record.
MacroWrites MacroWritesOf(const SettingsRecord& record);

// Thread-safe: an upload thread plans and remembers while the UI thread may forget.
class MacroSendMemory {
public:
    // What an upload to one variant decided when it started.
    struct Plan {
        MacroSlotSet send;  // the slots that go out
        uint64_t connection = 0;
        uint64_t epoch = 0;
    };

    // The slots of `writes` that `variant` on `connection` has not taken yet: all of them when
    // nothing is remembered for that connection.
    Plan PlanFor(MouseVariant variant, uint64_t connection, const MacroWrites& writes) const;
    // After an upload to `variant` whose every transfer succeeded: the variant now holds
    // `writes`. Ignored when the variant was forgotten since `plan` was made, since nobody knows
    // then what the mouse holds.
    void Remember(MouseVariant variant, const Plan& plan, const MacroWrites& writes);
    // The next upload to the variant (or to both) sends every slot.
    void Forget(MouseVariant variant);
    void ForgetAll();

private:
    struct Held {
        std::optional<uint64_t> connection;  // empty: nothing remembered
        uint64_t epoch = 0;                  // grows with every Forget
        MacroWrites writes{};
    };
    mutable std::mutex mutex_;
    std::array<Held, kVariantCount> held_;
};

}  // namespace brevak
