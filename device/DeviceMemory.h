// What each device (both mouse variants and the pad) took in its present connection, step by
// step, so that an Apply sends only the steps whose content a device does not hold yet.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

#include "device/UploadSteps.h"

namespace brevak {

// Thread-safe: an upload thread plans and remembers while the UI thread may forget.
class DeviceMemory {
public:
    // What an upload to one device decided when it started.
    struct Plan {
        StepSet send;  // the steps that go out
        uint64_t connection = 0;
        uint64_t epoch = 0;
    };

    // The steps of `contents` that `device` on `connection` does not hold: all of them when
    // nothing is remembered for that connection.
    Plan PlanFor(UploadDevice device, uint64_t connection, const StepContents& contents) const;
    // After an upload to `device` whose every transfer succeeded: it now holds `contents`.
    // Ignored when the device was forgotten since `plan` was made, since nobody knows then
    // what it holds.
    void Remember(UploadDevice device, const Plan& plan, const StepContents& contents);
    // The next upload to the device (or to every device) sends every step.
    void Forget(UploadDevice device);
    void ForgetAll();
    // True while something is remembered for the device (in any connection).
    bool Knows(UploadDevice device) const;

private:
    struct Held {
        std::optional<uint64_t> connection;  // empty: nothing remembered
        uint64_t epoch = 0;                  // grows with every Forget
        StepContents contents;
    };
    mutable std::mutex mutex_;
    std::array<Held, kUploadDeviceCount> held_;
};

// Every step of a device's upload.
StepSet AllSteps(UploadDevice device);

}  // namespace brevak
