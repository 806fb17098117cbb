// Time and the protocol's fixed waits, behind a seam so tests run instantly yet see every wait.
#pragma once

#include <atomic>
#include <cstdint>

namespace brevak {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on this clock since an arbitrary start; monotonic.
    virtual int64_t NowMs() = 0;
    // Blocks the calling thread for waitMs (a virtual clock only advances its time).
    virtual void SleepMs(int waitMs) = 0;
};

// The real monotonic clock; thread-safe.
class SystemClock final : public Clock {
public:
    int64_t NowMs() override;
    void SleepMs(int waitMs) override;
};

// Virtual time for tests and `--simulate` without waits: SleepMs advances NowMs and records the
// wait. Thread-safe.
class VirtualClock final : public Clock {
public:
    int64_t NowMs() override;
    void SleepMs(int waitMs) override;
    int64_t TotalSleptMs() const;
    int SleepCount() const;

private:
    std::atomic<int64_t> nowMs_{0};
    std::atomic<int64_t> sleptMs_{0};
    std::atomic<int> sleeps_{0};
};

}  // namespace brevak
