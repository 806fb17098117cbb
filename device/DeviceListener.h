// One listener thread per mouse variant: waits for DPI-stage reports on its listening collection.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "device/DeviceLink.h"

namespace brevak {

inline constexpr uint8_t kStageReportId = 0x04;
inline constexpr uint8_t kStageReportKind = 0x01;

// The stage of a DPI-stage report (04 01 xx stage, id first), or nullopt for any other report.
std::optional<int> ParseStageReport(const uint8_t* report, std::size_t length);

// Called on the listener's own thread, one report after another in report order; the receiver
// hands (variant, stage) to its UI thread.
using StageReportFn = std::function<void(MouseVariant variant, int stage)>;

// Both listeners. They start parked (as if suspended) and begin waiting for their variant once
// resumed; while idle they block without time-outs. When a read ends because the device went
// away they wait for the next successful listening search of their variant.
class DeviceListeners {
public:
    DeviceListeners(DeviceLink& link, StageReportFn onReport);  // borrows link
    ~DeviceListeners();                                         // Stop()
    DeviceListeners(const DeviceListeners&) = delete;
    DeviceListeners& operator=(const DeviceListeners&) = delete;

    // Lets the variant's listener run; further calls change nothing.
    void Resume(MouseVariant variant);
    // Ends both threads and joins them; safe to call twice. Must not be called from the
    // report callback.
    void Stop();

private:
    struct Worker;
    void Run(Worker& worker);

    DeviceLink& link_;
    StageReportFn onReport_;
    std::atomic<bool> stop_{false};
    std::unique_ptr<Worker> workers_[kVariantCount];
};

}  // namespace brevak
