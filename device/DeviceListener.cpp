/*
 * Runs one thread per mouse variant that turns stage reports from the variant's listening handle
 * into callbacks. Each thread parks until Resume, then loops: take a handle from DeviceLink,
 * publish it as reading, block in the read, hand on a parsed stage. Stop sets stop_ first and then
 * wakes each place a thread can block: the parked wait, the read and the wait for a handle.
 */
#include "device/DeviceListener.h"

#include <array>
#include <condition_variable>

namespace brevak {

struct DeviceListeners::Worker {
    MouseVariant variant;
    std::mutex mutex;
    std::condition_variable resumed;
    bool running = false;
    std::shared_ptr<HidDevice> reading;  // the handle a read is blocked on, for Stop
    std::thread thread;
};

std::optional<int> ParseStageReport(const uint8_t* report, std::size_t length)
{
    // The length test comes first so that no byte past the report is read. Byte 2 is ignored and
    // byte 3 is returned unchecked: 04 01 00 03 gives 3.
    if (length < 4 || report[0] != kStageReportId || report[1] != kStageReportKind)
        return std::nullopt;
    return report[3];
}

DeviceListeners::DeviceListeners(DeviceLink& link, StageReportFn onReport)
    : link_(link), onReport_(std::move(onReport))
{
    for (int i = 0; i < kVariantCount; ++i) {
        workers_[i] = std::make_unique<Worker>();
        workers_[i]->variant = static_cast<MouseVariant>(i);
    }
    // Captures the Worker itself, not the loop's pointer variable, because the thread outlives
    // this loop.
    for (auto& w : workers_) w->thread = std::thread([this, &worker = *w] { Run(worker); });
}

DeviceListeners::~DeviceListeners()
{
    Stop();
}

void DeviceListeners::Resume(MouseVariant variant)
{
    Worker& w = *workers_[static_cast<int>(variant)];
    std::lock_guard lock(w.mutex);
    // Never cleared again. Set under the mutex that the parked wait uses, so a Resume that comes
    // before the thread starts waiting is not lost.
    w.running = true;
    w.resumed.notify_all();
}

void DeviceListeners::Stop()
{
    // Must precede the locks below: a listener that takes its mutex after this loop has passed
    // sees stop_ and starts no read, while one that was earlier has published its handle for
    // CancelRead.
    stop_ = true;
    for (auto& w : workers_) {
        std::lock_guard lock(w->mutex);
        w->resumed.notify_all();
        if (w->reading)
            w->reading->CancelRead();
    }
    link_.WakeListeners();
    for (auto& w : workers_)
        if (w->thread.joinable())
            w->thread.join();
}

void DeviceListeners::Run(Worker& w)
{
    {
        std::unique_lock lock(w.mutex);
        w.resumed.wait(lock, [&] { return w.running || stop_.load(); });
    }
    // A handle whose read ended because the device went away is not read again; the listener
    // waits for the next successful listening search instead of spinning on a dead node.
    uint64_t deadGeneration = 0;
    std::array<uint8_t, 80> buffer{};
    while (!stop_) {
        std::optional<ListeningHandle> handle =
            link_.WaitForListening(w.variant, deadGeneration, stop_);
        if (!handle)
            break;
        {
            std::lock_guard lock(w.mutex);
            if (stop_)
                break;
            w.reading = handle->device;
        }
        // An unknown length (0) asks for the whole buffer and a longer one is cut to it: 64 reads
        // 64 bytes, 0 or 100 reads 80.
        const std::size_t length = std::min<std::size_t>(
            handle->inputLength == 0 ? buffer.size() : handle->inputLength, buffer.size());
        const HidReadResult r = handle->device->ReadInputReport(buffer.data(), length, -1);
        {
            std::lock_guard lock(w.mutex);
            w.reading.reset();
        }
        switch (r.status) {
            case HidReadStatus::Ok:
                // The listening collection can be open while the variant is not connected; its
                // reports are then dropped.
                if (const auto stage = ParseStageReport(buffer.data(), r.length);
                    stage && link_.IsConnected(w.variant))
                    onReport_(w.variant, *stage);
                break;
            case HidReadStatus::Cancelled:
                break;  // a search replaced the handle, or Stop
            case HidReadStatus::Gone:
            case HidReadStatus::Error:
                deadGeneration = handle->generation;
                break;
        }
    }
}

}  // namespace brevak
